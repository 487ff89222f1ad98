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

TdgtGridLayer::TdgtGridLayer(TObject* Owner) : TdgtLayerPixel(Owner) {
  if (const auto* Map = dynamic_cast<const TdgtGridMap*>(Owner)) {
    FMapExtent = Map->Extent();
    FGeometry = Map->Geometry();
    FContents = Map->ContentsCell();
    FPlacement = std::make_shared<TMapPlacement>(Map->CoordBlock().Params);
  }
}

void TdgtGridLayer::ComputeExtent() { SetExtent(FPlacement->ExtentIn(FMapExtent, Viewport())); }

std::shared_ptr<const TGrid> TdgtGridLayer::LoadedGrid() const {
  struct TGridAnswer : TMapAnswer {
    void Cells(const std::shared_ptr<const TGrid>& Found) override { Grid = Found; }
    std::shared_ptr<const TGrid> Grid;
  } Answer;
  // The cell is the map's: opening or closing the map changes what is seen.
  if (FContents && FContents->Contents) FContents->Contents->Query({FMapExtent, 0}, Answer);
  return Answer.Grid;
}

TGridDrawState TdgtGridLayer::DrawState() const {
  TGridDrawState State{Caption(), LoadedGrid(), FGeometry, FPlacement, Alpha(), UseAlpha()};
  if (!State.Grid) return State;
  State.Geometry.ColumnCount = std::min(State.Geometry.ColumnCount, State.Grid->ColumnCount());
  State.Geometry.RowCount = std::min(State.Geometry.RowCount, State.Grid->RowCount());
  return State;
}

std::unique_ptr<TLayerRenderer> TdgtGridLayer::DoCreateRenderer() {
  if (OnDraw) return TdgtLayerAbstract::DoCreateRenderer();  // the host draws the layer
  TGridDrawState State = DrawState();
  return State.Grid ? MakeRenderer(std::move(State)) : nullptr;
}

std::unique_ptr<TLayerRenderer> TdgtGridLayer::MakeRenderer(TGridDrawState State) {
  return std::make_unique<TGridCellsRenderer>(std::move(State), CellColours());
}

// ---- height layer -----------------------------------------------------------

namespace {

constexpr int32_t LowestHeight = -32768;
constexpr int32_t HighestHeight = 32767;
constexpr int32_t VoidHeight = -9999;
constexpr uint32_t VoidHeightColor = 0xFF0000;
// Sea level has a colour of its own in "Normal" mode.
constexpr uint32_t SeaLevelColor = 0x8787D3;

uint32_t Channel(uint32_t Colour, int Index) { return (Colour >> (8 * Index)) & 0xFF; }

// The colour of a height in a table of every 16-bit height.
uint32_t TabledColour(const std::vector<uint32_t>& Table, int32_t Height) {
  return Table[size_t(std::clamp(Height, LowestHeight, HighestHeight) - LowestHeight)];
}

// The "Normal" mode colour of a height in a table of elevation colours.
uint32_t NormalColour(const std::vector<uint32_t>& Elevations, int32_t Height) {
  return Height == 0 ? SeaLevelColor : TabledColour(Elevations, Height);
}

}  // namespace

TdgtHeightLyr::TdgtHeightLyr(TObject* Owner) : TdgtGridLayer(Owner) {
  SetLayerCode(ClassLayerType());
  std::vector<THeightColorRec> Steps = DefaultHeightColors();
  if (const auto* Map = dynamic_cast<const TdgtHeightMap*>(Owner)) {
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
  SetHeightColors(std::move(Steps));
}

void TdgtHeightLyr::SetHeightColors(std::vector<THeightColorRec> Steps) {
  FHeightColors = std::move(Steps);
  auto Table = std::make_shared<std::vector<uint32_t>>(size_t(HighestHeight - LowestHeight + 1), 0);
  const uint32_t Lowest = FHeightColors.empty() ? 0 : FHeightColors.front().Color;
  for (int32_t Height = LowestHeight; Height <= HighestHeight; ++Height)
    (*Table)[size_t(Height - LowestHeight)] = Height <= -10000 ? Lowest : HeightStepColor(FHeightColors, Height);
  (*Table)[size_t(VoidHeight - LowestHeight)] = VoidHeightColor;
  FElevationTable = std::move(Table);
}

uint32_t TdgtHeightLyr::ElevationColor(int32_t Height) const { return TabledColour(*FElevationTable, Height); }

std::unique_ptr<TLayerRenderer> TdgtHeightLyr::MakeRenderer(TGridDrawState State) {
  switch (DrawMode) {
    case TdgtHeightMap::dmNormal:
      return TdgtGridLayer::MakeRenderer(std::move(State));
    case TdgtHeightMap::dmStep:
      PrepareStepTable();
      return TdgtGridLayer::MakeRenderer(std::move(State));
    case TdgtHeightMap::dmAlpha:
      PrepareAlphaTable(State.Grid);
      return TdgtGridLayer::MakeRenderer(std::move(State));
    case TdgtHeightMap::dmShading:
      return std::make_unique<TReliefRenderer>(std::move(State), NormalColours(), ReliefParamsOf(ReliefShade));
    case TdgtHeightMap::dmContour: {
      if (ContourColors.empty()) PrepareHeightRange(State.Grid);
      std::vector<int32_t> Levels = ContourLevels(ContourColors, FLowest, FHighest);
      return std::make_unique<TContourRenderer>(std::move(State), std::move(Levels), ElevationColours());
    }
    default:
      return nullptr;
  }
}

TValueColourFunc TdgtHeightLyr::CellColours() const {
  if (DrawMode == TdgtHeightMap::dmStep) return StepColours();
  if (DrawMode == TdgtHeightMap::dmAlpha) return AlphaColours();
  return [Table = FElevationTable](int32_t Value, uint32_t& Colour) {
    Colour = NormalColour(*Table, Value);
    return true;
  };
}

THeightColourFunc TdgtHeightLyr::NormalColours() const {
  return [Table = FElevationTable](int32_t Value) { return NormalColour(*Table, Value); };
}

THeightColourFunc TdgtHeightLyr::ElevationColours() const {
  return [Table = FElevationTable](int32_t Height) { return TabledColour(*Table, Height); };
}

void TdgtHeightLyr::BuildLegend() {
  ClearLegends();
  if (DrawMode != TdgtHeightMap::dmNormal) return;
  TdgtBaseLegends& Legends = AddLegends("Heights");
  for (const THeightColorRec& Step : FHeightColors) Legends.AddLegend(Format("%-5dm", {Step.Height}), Step.Color);
}

void TdgtHeightLyr::PrepareStepTable() {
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
  return [Table = FStepTable, Water = StepWaterColor](int32_t Value, uint32_t& Colour) {
    Colour = Value == 0 ? Water : TabledColour(*Table, Value);
    return true;
  };
}

void TdgtHeightLyr::PrepareHeightRange(const std::shared_ptr<const TGrid>& Grid) {
  if (FRangeGrid.lock() == Grid) return;
  int32_t Lowest = HighestHeight, Highest = LowestHeight;
  for (int32_t Row = 0; Row < Grid->RowsRead(); ++Row)
    for (const int16_t Value : Grid->Row(Row))
      if (Value != 0 && Value != VoidHeight) {
        Lowest = std::min<int32_t>(Lowest, Value);
        Highest = std::max<int32_t>(Highest, Value);
      }
  FRangeGrid = Grid;
  FLowest = Lowest;
  FHighest = Highest;
  FAlphaTable.reset();
}

void TdgtHeightLyr::PrepareAlphaTable(const std::shared_ptr<const TGrid>& Grid) {
  PrepareHeightRange(Grid);
  if (FAlphaTable && FAlphaTableBegin == AlphaBeginColor) return;
  FAlphaTableBegin = AlphaBeginColor;
  auto Table = std::make_shared<std::vector<uint32_t>>();
  // A ramp from white towards the begin colour, starting again every 256 m.
  for (int64_t K = 0; K <= int64_t(FHighest) - FLowest; ++K) {
    uint32_t Colour = 0;
    for (int C = 0; C < 3; ++C) {
      const int64_t Level = (255 - K) + K * Channel(AlphaBeginColor, C) / 256;
      Colour |= uint32_t(((Level % 256) + 256) % 256) << (8 * C);
    }
    Table->push_back(Colour);
  }
  FAlphaTable = std::move(Table);
}

TValueColourFunc TdgtHeightLyr::AlphaColours() const {
  return [Table = FAlphaTable, Lowest = FLowest, Water = AlphaWaterColor](int32_t Value, uint32_t& Colour) {
    const int64_t K = int64_t(Value) - Lowest;
    if (Value == VoidHeight)
      Colour = 0;
    else if (Value == 0)
      Colour = Water;
    else
      Colour = K >= 0 && K < int64_t(Table->size()) ? (*Table)[size_t(K)] : 0;
    return true;
  };
}

uint32_t HeightStepModeColor(uint8_t ColorStep, uint32_t BeginColor, int32_t Value) {
  const uint32_t Product = uint32_t(int64_t(ColorStep) * Value) & 0xFFFFFF;
  uint32_t Spread[3] = {0, 0, 0};  // red, green, blue
  for (int Group = 0; Group < 8; ++Group)
    for (int C = 0; C < 3; ++C)
      if (Product & (1u << (23 - 3 * Group - C))) Spread[C] |= 1u << (7 - Group);
  uint32_t Colour = 0;
  for (int C = 0; C < 3; ++C) Colour |= ((Channel(BeginColor, C) + Spread[C]) & 0xFF) << (8 * C);
  return Colour;
}

// ---- clutter layer ----------------------------------------------------------

namespace {

const TdgtTerrains* ClutterGroupOf(TObject* Owner) {
  auto* Map = dynamic_cast<TdgtMap*>(Owner);
  auto* GeoSet = Map ? dynamic_cast<TdgtGeoSet*>(Map->GetRoot()) : nullptr;
  auto* Terrains =
      GeoSet ? dynamic_cast<TdgtTerrainManager*>(GeoSet->ManagerByCode(TdgtTerrainManager::Code)) : nullptr;
  return Terrains ? Terrains->GroupOfKind(0) : nullptr;
}

}  // namespace

TdgtClutterLyr::TdgtClutterLyr(TObject* Owner) : TdgtGridLayer(Owner) {
  SetLayerCode(ClassLayerType());
  if (const TdgtTerrains* Group = ClutterGroupOf(Owner)) TakeClassesFrom(*Group);
}

void TdgtClutterLyr::SetClasses(const std::vector<TClutterClassColor>& Classes) {
  FClasses = Classes;
  int32_t Largest = 0;
  for (const auto& Class : Classes) Largest = std::max(Largest, Class.Code);
  auto Colors = std::make_shared<std::vector<uint32_t>>(size_t(Largest) + 1, NoClassColor);
  for (const auto& Class : Classes)
    if (Class.Code > 0 && !Class.Hidden) (*Colors)[size_t(Class.Code)] = Class.Color;
  FColors = std::move(Colors);
}

void TdgtClutterLyr::TakeClassesFrom(const TdgtTerrains& Group) {
  std::vector<TClutterClassColor> Classes;
  for (int I = 0; I < Group.Count(); ++I) {
    const TdgtTerrain& Class = Group.Classes(I);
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
  return [Colors = FColors](int32_t Value, uint32_t& Colour) {
    if (Value <= 0 || size_t(Value) >= Colors->size()) return false;
    Colour = (*Colors)[size_t(Value)];
    return Colour != NoClassColor;
  };
}

// ---- building layer ---------------------------------------------------------

TdgtBuildingLyr::TdgtBuildingLyr(TObject* Owner) : TdgtGridLayer(Owner) {
  SetLayerCode(ClassLayerType());
  if (const auto* Map = dynamic_cast<const TdgtBuildingMap*>(Owner))
    BuildColors = Map->BuildColors;
  else
    BuildColors = DefaultBuildColors();
}

void TdgtBuildingLyr::TakeBuildColors(const std::vector<TBuildColorRec>& Classes) {
  if (Classes == BuildColors) return;
  BuildColors = Classes;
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
  return [Classes = BuildColors](int32_t Value, uint32_t& Colour) {
    if (Value == 0 || Value == VoidHeight) return false;
    const int Class = BuildingClassIndex(Classes, Value);
    Colour = Class < 0 ? 0 : Classes[size_t(Class)].Color;
    return true;
  };
}

// ---- registration -----------------------------------------------------------

void RegisterGridLayerKinds() {
  RegisterLayerIfFree<TdgtHeightLyr>();
  RegisterLayerIfFree<TdgtBuildingLyr>();
  RegisterLayerIfFree<TdgtClutterLyr>();
}
