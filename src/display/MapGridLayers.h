#pragma once
// The layers of the grid map kinds: height, clutter and building maps. Each
// is made by the registry for its map (map kind OR 0x400), shares the map's
// loaded grid and hands renders a renderer (GridLayerRenderer.h) that paints
// the cells on view into the viewport's draw buffer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/GridLayerRenderer.h"
#include "display/LayerBase.h"
#include "display/MapPlacement.h"
#include "maps/GridGeometry.h"
#include "options/DisplayColorRecords.h"
// BuildingClassLegendText: the building legend text both building layers use.
#include "options/DisplayColorTables.h"

class TdgtGridMap;
class TdgtTerrains;
class TGrid;
struct TMapContentsCell;

// What the grid layers share: the map's extent and grid, and the renderer
// that paints the cells on view, one colour per value. A renderer holds the
// grid the map held when it was made and copies of the layer's colours.
class TdgtGridLayer : public TdgtLayerPixel {
  ZEV_CLASS(TLayerClass)
public:
  // Owner is the grid map shown, or null for a layer without a map.
  explicit TdgtGridLayer(TObject* owner);

  // The map's extent in the view's coordinate system; the empty extent
  // without a map.
  void ComputeExtent() override;

protected:
  // None while the map has no grid (closed).
  std::unique_ptr<TLayerRenderer> DoCreateRenderer() final;
  // The renderer of the layer's settings for a grid: the cells in
  // CellColours by default. Null when the settings draw nothing.
  virtual std::unique_ptr<TLayerRenderer> MakeRenderer(TGridDrawState state);
  // The colour of each cell value as the settings give it now, holding
  // copies of what it reads; a value without colour is not drawn.
  virtual TValueColourFunc CellColours() const = 0;

private:
  // The map's grid while the map is open, else null.
  std::shared_ptr<const TGrid> LoadedGrid() const;
  // What a renderer draws from; its grid is null while the map is closed.
  TGridDrawState DrawState() const;

  TRect2D FMapExtent = EmptyRect2D;
  std::shared_ptr<TMapPlacement> FPlacement = std::make_shared<TMapPlacement>();
  TGridGeometry FGeometry;
  std::shared_ptr<TMapContentsCell> FContents;
};

class TdgtHeightLyr : public TdgtGridLayer {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtHeightLyr(TObject* owner);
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
  void SetHeightColors(std::vector<THeightColorRec> steps);
  // The elevation colour of a height, as "Normal" mode draws it.
  uint32_t ElevationColor(int32_t height) const;

  // "Heights", one entry per colour step, in mode "Normal" only.
  void BuildLegend() override;

protected:
  // Cells in "Normal", "Step" and "Alpha" mode, relief in "Shading" mode,
  // lines in "Contour" mode; none in other modes. The colour tables are
  // shared with the renderer, each made anew when its settings change.
  std::unique_ptr<TLayerRenderer> MakeRenderer(TGridDrawState state) override;
  TValueColourFunc CellColours() const override;

private:
  // Shared with the renderers: a table is made anew, never changed.
  using TColourTable = std::shared_ptr<const std::vector<uint32_t>>;

  // The colours of "Normal" mode (sea level has its own); shading darkens
  // them. Contours take the elevation colours.
  THeightColourFunc NormalColours() const;
  THeightColourFunc ElevationColours() const;
  // The colours of "Step" and "Alpha" mode, from their tables, which have
  // to be prepared first.
  TValueColourFunc StepColours() const;
  TValueColourFunc AlphaColours() const;
  // The grid's lowest and highest height (sea level and void cells aside,
  // as they have colours of their own), found once per grid.
  void PrepareHeightRange(const std::shared_ptr<const TGrid>& grid);
  // The "Alpha" ramp over the grid's lowest to highest height.
  void PrepareAlphaTable(const std::shared_ptr<const TGrid>& grid);
  // The "Step" colour of every 16-bit height, made again when the step
  // settings change: the bit spreading is too slow to do per cell.
  void PrepareStepTable();

  std::vector<THeightColorRec> FHeightColors;
  // One colour per 16-bit height, from -32768 up.
  TColourTable FElevationTable;
  std::weak_ptr<const TGrid> FRangeGrid;
  int32_t FLowest = 0, FHighest = -1;
  // One colour per height from the grid's lowest up.
  TColourTable FAlphaTable;
  uint32_t FAlphaTableBegin = 0;
  // One colour per 16-bit height, from -32768 up.
  TColourTable FStepTable;
  uint8_t FStepTableStep = 0;
  uint32_t FStepTableBegin = 0;
};

// The "Step" mode colour: the low 24 bits of ColorStep x Value are spread
// over the channels three bits at a time from the most significant (each
// three giving the next lower bit of red, green and blue), and each channel
// is added to the begin colour's modulo 256.
uint32_t HeightStepModeColor(uint8_t colorStep, uint32_t beginColor, int32_t value);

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
  explicit TdgtClutterLyr(TObject* owner);
  static int32_t ClassLayerType() { return 0x402; }
  static int32_t ClassLayerDrawOrder() { return 3; }
  static std::string ClassLayerTypeName() { return "Clutter"; }

  // Class colour meaning "no colour".
  static constexpr uint32_t NoClassColor = 0xFF000000;

  void SetClasses(const std::vector<TClutterClassColor>& classes);
  void TakeClassesFrom(const TdgtTerrains& group);
  int32_t LargestCode() const { return static_cast<int32_t>(FColors->size()) - 1; }
  // "Clutters", one entry per visible class: its name and colour.
  void BuildLegend() override;

protected:
  TValueColourFunc CellColours() const override;

private:
  // Indexed by class code; hidden classes hold NoClassColor. Shared with
  // the renderers, made anew by SetClasses.
  std::shared_ptr<const std::vector<uint32_t>> FColors = std::make_shared<std::vector<uint32_t>>();
  std::vector<TClutterClassColor> FClasses;
};

class TdgtBuildingLyr : public TdgtGridLayer {
  ZEV_CLASS(TLayerClass)
public:
  // Takes the map's building classes until the view gives its own.
  explicit TdgtBuildingLyr(TObject* owner);
  static int32_t ClassLayerType() { return 0x403; }
  static int32_t ClassLayerDrawOrder() { return 1; }
  static std::string ClassLayerTypeName() { return "Building"; }

  std::vector<TBuildColorRec> BuildColors;
  // "Building High", one entry per class: BuildingClassLegendText (the rule
  // drawing uses, lower <= x < upper) and the class colour with red and blue
  // exchanged.
  void BuildLegend() override;
  void TakeBuildColors(const std::vector<TBuildColorRec>& classes) override;

protected:
  TValueColourFunc CellColours() const override;
};

// Enters the three grid layer classes in the registry under their codes;
// codes already taken are left as they are.
void RegisterGridLayerKinds();
