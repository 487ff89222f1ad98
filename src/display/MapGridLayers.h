#pragma once
// The layers of the grid map kinds: height, clutter and building maps. Each
// is made by the registry for its map (map kind OR 0x400), shares the map's
// loaded grid and paints the cells on view into the viewport's draw buffer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/LayerBase.h"
#include "display/MapPlacement.h"
#include "maps/GridGeometry.h"
#include "options/DisplayColorRecords.h"
// BuildingClassLegendText: the building legend text both building layers use.
#include "options/DisplayColorTables.h"

class TCoordTransform;
class TdgtGridMap;
class TdgtTerrains;
class TGrid;
struct TMapContentsCell;

// What the grid layers share: the map's extent and grid, and the drawing of
// the cells on view, one colour per value.
class TdgtGridLayer : public TdgtLayerPixel {
  ZEV_CLASS(TLayerClass)
public:
  // Owner is the grid map shown, or null for a layer without a map.
  explicit TdgtGridLayer(TObject* Owner);

  // The map's extent in the view's coordinate system; the empty extent
  // without a map.
  void ComputeExtent() override;
  // A grid of another coordinate system than the view's is sampled at each
  // pixel's place in the grid's system.
  void DoDraw(TdgtViewPort& Viewport) override;

protected:
  // The colour of a cell value; false when the value is not drawn.
  virtual bool ValueColour(int32_t Value, uint32_t& Colour) const = 0;
  // Whether the current settings draw through ValueColour at all.
  virtual bool DrawsCells() const { return true; }
  // The map's grid while the map is open, else null.
  std::shared_ptr<const TGrid> LoadedGrid() const;
  // Where the grid lies, its counts cut to what the grid holds.
  TGridGeometry DrawnGeometry(const TGrid& Grid) const;
  // The transformation from the grid's system into the viewport's; null
  // when coordinates carry over.
  const TCoordTransform* TransformInto(const TdgtViewPort& Viewport) { return FPlacement.Into(Viewport); }

private:
  TRect2D FMapExtent = EmptyRect2D;
  TMapPlacement FPlacement;
  TGridGeometry FGeometry;
  std::shared_ptr<TMapContentsCell> FContents;
};

class TdgtHeightLyr : public TdgtGridLayer {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtHeightLyr(TObject* Owner);
  static int32_t ClassLayerType() { return 0x401; }
  static int32_t ClassLayerDrawOrder() { return 0; }
  static std::string ClassLayerTypeName() { return "Height"; }

  // The map's draw mode (TdgtHeightMap::TDrawMode).
  uint8_t DrawMode = 0;
  // "Step" mode settings.
  uint8_t ColorStep = 8;
  uint32_t StepBeginColor = 0x008000;
  uint32_t StepWaterColor = 0xFF0000;
  // "Alpha" mode settings.
  uint32_t AlphaBeginColor = 0x008000;
  uint32_t AlphaWaterColor = 0xFF0000;
  // "Shading" mode settings, read as HeightShading.h describes.
  TReliefShadeRec ReliefShade = DefaultReliefShade();
  // "Contour" mode: the heights traced; every 10 m over the grid's heights
  // when empty (ContourLevels). Their colours are kept for the settings
  // window: lines take the elevation colour of their height.
  std::vector<TContourColorRec> ContourColors;

  const std::vector<THeightColorRec>& HeightColors() const { return FHeightColors; }
  // Rebuilds the elevation colour table.
  void SetHeightColors(std::vector<THeightColorRec> Steps);
  // The elevation colour of a height, as "Normal" mode draws it.
  uint32_t ElevationColor(int32_t Height) const;

  void DoDraw(TdgtViewPort& Viewport) override;
  // "Heights", one entry per colour step, in mode "Normal" only.
  void BuildLegend() override;

protected:
  bool ValueColour(int32_t Value, uint32_t& Colour) const override;
  bool DrawsCells() const override;

private:
  // The colour "Normal" mode gives a height; shading darkens it.
  uint32_t NormalColor(int32_t Value) const;
  void DrawShading(TdgtViewPort& Viewport, const TGrid& Grid);
  void DrawContours(TdgtViewPort& Viewport, const std::shared_ptr<const TGrid>& Grid);
  // The grid's lowest and highest height (sea level and void cells aside,
  // as they have colours of their own), found once per grid.
  void PrepareHeightRange(const std::shared_ptr<const TGrid>& Grid);
  // The "Alpha" ramp over the grid's lowest to highest height.
  void PrepareAlphaTable(const std::shared_ptr<const TGrid>& Grid);
  uint32_t AlphaColor(int32_t Value) const;
  // The "Step" colour of every 16-bit height, made again when the step
  // settings change: the bit spreading is too slow to do per cell.
  void PrepareStepTable();
  bool StepTableCurrent() const;
  uint32_t StepColor(int32_t Value) const;

  std::vector<THeightColorRec> FHeightColors;
  // One colour per 16-bit height, from -32768 up.
  std::vector<uint32_t> FElevationTable;
  std::weak_ptr<const TGrid> FRangeGrid;
  int32_t FLowest = 0, FHighest = -1;
  std::vector<uint32_t> FAlphaTable;
  uint32_t FAlphaTableBegin = 0;
  // The grid the table was made for: a reopened map brings a new one.
  std::weak_ptr<const TGrid> FAlphaGrid;
  std::vector<uint32_t> FStepTable;
  uint8_t FStepTableStep = 0;
  uint32_t FStepTableBegin = 0;
};

// The "Step" mode colour: the low 24 bits of ColorStep x Value are spread
// over the channels three bits at a time from the most significant (each
// three giving the next lower bit of red, green and blue), and each channel
// is added to the begin colour's modulo 256.
uint32_t HeightStepModeColor(uint8_t ColorStep, uint32_t BeginColor, int32_t Value);

// A clutter class as the clutter layer draws it.
struct TClutterClassColor {
  int32_t Code = 0;
  uint32_t Color = 0;
  bool Hidden = false;
  std::string Name;
};

class TdgtClutterLyr : public TdgtGridLayer {
  ZEV_CLASS(TLayerClass)
public:
  // Takes the classes of the clutter terrain group of the map's geo set.
  explicit TdgtClutterLyr(TObject* Owner);
  static int32_t ClassLayerType() { return 0x402; }
  static int32_t ClassLayerDrawOrder() { return 3; }
  static std::string ClassLayerTypeName() { return "Clutter"; }

  // Class colour meaning "no colour".
  static constexpr uint32_t NoClassColor = 0xFF000000;

  void SetClasses(const std::vector<TClutterClassColor>& Classes);
  void TakeClassesFrom(const TdgtTerrains& Group);
  int32_t LargestCode() const { return static_cast<int32_t>(FColors.size()) - 1; }
  // "Clutters", one entry per visible class: its name and colour.
  void BuildLegend() override;

protected:
  bool ValueColour(int32_t Value, uint32_t& Colour) const override;

private:
  // Indexed by class code; hidden classes hold NoClassColor.
  std::vector<uint32_t> FColors;
  std::vector<TClutterClassColor> FClasses;
};

class TdgtBuildingLyr : public TdgtGridLayer {
  ZEV_CLASS(TLayerClass)
public:
  // Takes the building classes of the global options, or the map's own
  // when the global options have not been made.
  explicit TdgtBuildingLyr(TObject* Owner);
  static int32_t ClassLayerType() { return 0x403; }
  static int32_t ClassLayerDrawOrder() { return 1; }
  static std::string ClassLayerTypeName() { return "Building"; }

  std::vector<TBuildColorRec> BuildColors;
  // "Building High", one entry per class: BuildingClassLegendText (the rule
  // drawing uses, lower <= x < upper) and the class colour with red and blue
  // exchanged.
  void BuildLegend() override;

protected:
  bool ValueColour(int32_t Value, uint32_t& Colour) const override;
};

// Enters the three grid layer classes in the registry under their codes;
// codes already taken are left as they are.
void RegisterGridLayerKinds();
