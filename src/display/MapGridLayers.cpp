#include "display/MapGridLayers.h"

#include <algorithm>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "display/ContourLines.h"
#include "display/GridRasterizer.h"
#include "display/HeightShading.h"
#include "display/MapSystemView.h"
#include "display/ViewPortUnit.h"
#include "document/GeoSetManager.h"
#include "document/TerrainManager.h"
#include "document/zirORIDataBase.h"
#include "drawing/RenderContext.h"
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
    FPlacement = TMapPlacement(Map->CoordBlock().Params);
  }
}

void TdgtGridLayer::ComputeExtent() { SetExtent(FPlacement.ExtentIn(FMapExtent, Viewport())); }

std::shared_ptr<const TGrid> TdgtGridLayer::LoadedGrid() const {
  struct TGridAnswer : TMapAnswer {
    void Cells(const std::shared_ptr<const TGrid>& Found) override { Grid = Found; }
    std::shared_ptr<const TGrid> Grid;
  } Answer;
  // The cell is the map's: opening or closing the map changes what is seen.
  if (FContents && FContents->Contents) FContents->Contents->Query({FMapExtent, 0}, Answer);
  return Answer.Grid;
}

TGridGeometry TdgtGridLayer::DrawnGeometry(const TGrid& Grid) const {
  TGridGeometry Geometry = FGeometry;
  Geometry.ColumnCount = std::min(Geometry.ColumnCount, Grid.ColumnCount());
  Geometry.RowCount = std::min(Geometry.RowCount, Grid.RowCount());
  return Geometry;
}

void TdgtGridLayer::DoDraw(TdgtViewPort& Viewport) {
  const std::shared_ptr<const TGrid> Grid = LoadedGrid();
  if (!Grid || !DrawsCells()) return;
  const TValueColourFunc ColourOf = [this](int32_t Value, uint32_t& Colour) { return ValueColour(Value, Colour); };
  if (const TCoordTransform* Transform = TransformInto(Viewport)) {
    RasterizeGridPlaced(Viewport, *Transform, *Grid, ColourOf, DrawnGeometry(*Grid), Alpha(), UseAlpha(),
                        Viewport.DrawBuffer());
    return;
  }
  RasterizeGrid(
      Viewport, [&Grid](int32_t Column, int32_t Row) { return Grid->Value(Column, Row); }, ColourOf,
      DrawnGeometry(*Grid), Alpha(), UseAlpha(), PictureWorldRect(Viewport, Viewport.DrawBuffer()),
      Viewport.DrawBuffer());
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

bool RenderCancelled() { return CurrentRenderContext().Cancelled(); }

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
  FElevationTable.assign(size_t(HighestHeight - LowestHeight + 1), 0);
  const uint32_t Lowest = FHeightColors.empty() ? 0 : FHeightColors.front().Color;
  for (int32_t Height = LowestHeight; Height <= HighestHeight; ++Height)
    FElevationTable[size_t(Height - LowestHeight)] = Height <= -10000 ? Lowest : HeightStepColor(FHeightColors, Height);
  FElevationTable[size_t(VoidHeight - LowestHeight)] = VoidHeightColor;
}

uint32_t TdgtHeightLyr::ElevationColor(int32_t Height) const {
  return FElevationTable[size_t(std::clamp(Height, LowestHeight, HighestHeight) - LowestHeight)];
}

bool TdgtHeightLyr::DrawsCells() const {
  return DrawMode == TdgtHeightMap::dmNormal || DrawMode == TdgtHeightMap::dmStep || DrawMode == TdgtHeightMap::dmAlpha;
}

void TdgtHeightLyr::DoDraw(TdgtViewPort& Viewport) {
  const std::shared_ptr<const TGrid> Grid = LoadedGrid();
  if (!Grid) return;
  if (DrawMode == TdgtHeightMap::dmAlpha) PrepareAlphaTable(Grid);
  if (DrawMode == TdgtHeightMap::dmStep) PrepareStepTable();
  if (DrawMode == TdgtHeightMap::dmShading) DrawShading(Viewport, *Grid);
  if (DrawMode == TdgtHeightMap::dmContour) DrawContours(Viewport, Grid);
  TdgtGridLayer::DoDraw(Viewport);
}

// A grid of another system is shaded in a picture of its own system, whose
// pixels then go to the view's pixels over cells with a height.
void TdgtHeightLyr::DrawShading(TdgtViewPort& Viewport, const TGrid& Grid) {
  const TGridGeometry Geometry = DrawnGeometry(Grid);
  const auto ColourOf = [this](int32_t Height) { return NormalColor(Height); };
  const TCoordTransform* Transform = TransformInto(Viewport);
  if (!Transform) {
    DrawShadedRelief(Grid, Geometry, ReliefParamsOf(ReliefShade), ColourOf, Viewport, Alpha(), UseAlpha(),
                     Viewport.DrawBuffer(), RenderCancelled);
    return;
  }
  const std::unique_ptr<TdgtViewPort> MapView = MapSystemViewOf(Viewport, *Transform, Viewport.DrawBuffer());
  if (!MapView || !DrawShadedRelief(Grid, Geometry, ReliefParamsOf(ReliefShade), ColourOf, *MapView, 255, false,
                                    MapView->DrawBuffer(), RenderCancelled))
    return;
  const auto HasHeight = [&](double X, double Y) {
    const int32_t Height = Grid.ValueAt(Geometry, X, Y);
    return Height != NoGridValue && Height != VoidHeight;
  };
  CopyPlacedPixels(Viewport, *Transform, *MapView, HasHeight, Alpha(), UseAlpha());
}

// A grid of another system is traced in its own system and the segments
// moved into the view's.
void TdgtHeightLyr::DrawContours(TdgtViewPort& Viewport, const std::shared_ptr<const TGrid>& Grid) {
  if (ContourColors.empty()) PrepareHeightRange(Grid);
  const std::vector<int32_t> Levels = ContourLevels(ContourColors, FLowest, FHighest);
  std::vector<TContourSegment> Segments;
  if (const TCoordTransform* Transform = TransformInto(Viewport)) {
    const std::unique_ptr<TdgtViewPort> MapView = MapSystemViewOf(Viewport, *Transform, Viewport.DrawBuffer());
    if (!MapView) return;
    Segments = ContoursOnView(*Grid, DrawnGeometry(*Grid), Levels, *MapView, MapView->DrawBuffer(), RenderCancelled);
    PlaceSegments(Segments, *Transform);
  } else {
    Segments = ContoursOnView(*Grid, DrawnGeometry(*Grid), Levels, Viewport, Viewport.DrawBuffer(), RenderCancelled);
  }
  DrawContourSegments(
      Segments, [this](int32_t Height) { return ElevationColor(Height); }, Viewport, Viewport.DrawBuffer());
}

void TdgtHeightLyr::BuildLegend() {
  ClearLegends();
  if (DrawMode != TdgtHeightMap::dmNormal) return;
  TdgtBaseLegends& Legends = AddLegends("Heights");
  for (const THeightColorRec& Step : FHeightColors) Legends.AddLegend(Format("%-5dm", {Step.Height}), Step.Color);
}

bool TdgtHeightLyr::StepTableCurrent() const {
  return !FStepTable.empty() && FStepTableStep == ColorStep && FStepTableBegin == StepBeginColor;
}

void TdgtHeightLyr::PrepareStepTable() {
  if (StepTableCurrent()) return;
  FStepTableStep = ColorStep;
  FStepTableBegin = StepBeginColor;
  FStepTable.resize(size_t(HighestHeight - LowestHeight + 1));
  for (int32_t Height = LowestHeight; Height <= HighestHeight; ++Height)
    FStepTable[size_t(Height - LowestHeight)] = HeightStepModeColor(ColorStep, StepBeginColor, Height);
}

uint32_t TdgtHeightLyr::StepColor(int32_t Value) const {
  if (Value == 0) return StepWaterColor;
  // The table is the settings' own only once drawing has prepared it.
  const bool Tabled = StepTableCurrent() && Value >= LowestHeight && Value <= HighestHeight;
  return Tabled ? FStepTable[size_t(Value - LowestHeight)] : HeightStepModeColor(ColorStep, StepBeginColor, Value);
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
  FAlphaTable.clear();
}

void TdgtHeightLyr::PrepareAlphaTable(const std::shared_ptr<const TGrid>& Grid) {
  PrepareHeightRange(Grid);
  if (!FAlphaTable.empty() && FAlphaTableBegin == AlphaBeginColor) return;
  FAlphaTableBegin = AlphaBeginColor;
  FAlphaTable.clear();
  // A ramp from white towards the begin colour, starting again every 256 m.
  for (int64_t K = 0; K <= int64_t(FHighest) - FLowest; ++K) {
    uint32_t Colour = 0;
    for (int C = 0; C < 3; ++C) {
      const int64_t Level = (255 - K) + K * Channel(AlphaBeginColor, C) / 256;
      Colour |= uint32_t(((Level % 256) + 256) % 256) << (8 * C);
    }
    FAlphaTable.push_back(Colour);
  }
}

uint32_t TdgtHeightLyr::AlphaColor(int32_t Value) const {
  if (Value == VoidHeight) return 0;
  if (Value == 0) return AlphaWaterColor;
  const int64_t K = int64_t(Value) - FLowest;
  return K >= 0 && K < int64_t(FAlphaTable.size()) ? FAlphaTable[size_t(K)] : 0;
}

bool TdgtHeightLyr::ValueColour(int32_t Value, uint32_t& Colour) const {
  if (DrawMode == TdgtHeightMap::dmStep)
    Colour = StepColor(Value);
  else if (DrawMode == TdgtHeightMap::dmAlpha)
    Colour = AlphaColor(Value);
  else
    Colour = NormalColor(Value);
  return true;
}

uint32_t TdgtHeightLyr::NormalColor(int32_t Value) const { return Value == 0 ? SeaLevelColor : ElevationColor(Value); }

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
  FColors.assign(size_t(Largest) + 1, NoClassColor);
  for (const auto& Class : Classes)
    if (Class.Code > 0 && !Class.Hidden) FColors[size_t(Class.Code)] = Class.Color;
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

bool TdgtClutterLyr::ValueColour(int32_t Value, uint32_t& Colour) const {
  if (Value <= 0 || Value > LargestCode()) return false;
  Colour = FColors[size_t(Value)];
  return Colour != NoClassColor;
}

// ---- building layer ---------------------------------------------------------

TdgtBuildingLyr::TdgtBuildingLyr(TObject* Owner) : TdgtGridLayer(Owner) {
  SetLayerCode(ClassLayerType());
  if (const auto* Global = GlobalBuildColors())
    BuildColors = *Global;
  else if (const auto* Map = dynamic_cast<const TdgtBuildingMap*>(Owner))
    BuildColors = Map->BuildColors;
  else
    BuildColors = DefaultBuildColors();
}

void TdgtBuildingLyr::BuildLegend() {
  ClearLegends();
  TdgtBaseLegends& Legends = AddLegends("Building High");
  // Swatches take the colour the cells are drawn in: exchanging red and blue
  // here would show classes in colours the map does not use.
  for (const TBuildColorRec& Class : BuildColors) Legends.AddLegend(BuildingClassLegendText(Class), Class.Color);
}

bool TdgtBuildingLyr::ValueColour(int32_t Value, uint32_t& Colour) const {
  if (Value == 0 || Value == VoidHeight) return false;
  const int Class = BuildingClassIndex(BuildColors, Value);
  Colour = Class < 0 ? 0 : BuildColors[size_t(Class)].Color;
  return true;
}

// ---- registration -----------------------------------------------------------

void RegisterGridLayerKinds() {
  RegisterLayerIfFree<TdgtHeightLyr>();
  RegisterLayerIfFree<TdgtBuildingLyr>();
  RegisterLayerIfFree<TdgtClutterLyr>();
}
