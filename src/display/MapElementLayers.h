#pragma once
// The layers of the element map kinds: the internal (cosmetic) map, building
// outlines, text maps and vector maps. Each is made by the registry for its
// map (map kind OR 0x400), shares the map's loaded elements and hands renders
// a renderer that draws them one by one through the viewport into its draw
// buffer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/ElementLayerRenderer.h"
#include "display/LayerBase.h"
#include "display/MapPlacement.h"
#include "options/DisplayColorRecords.h"

struct TMapContentsCell;

// What the element layers share: the map's extent and elements, the own
// style that overrides the elements' when switched on, progress and abort.
// A render draws the layer through a renderer (ElementLayerRenderer.h) made
// from copies of its styles.
class TdgtElementLayer : public TdgtLayerVector {
  ZEV_CLASS(TLayerClass)
public:
  using TProgressEvent = std::function<void(int percent)>;

  // Owner is the map shown, or null for a layer without a map.
  explicit TdgtElementLayer(TObject* owner);

  // The map's extent in the view's coordinate system.
  void ComputeExtent() override;

  // "By Layer": the layer's styles override the elements' own.
  bool ByLayer() const { return FByLayer; }
  void SetByLayer(bool value);
  // Told the share of the map's list passed, every 64 elements drawn. A
  // renderer keeps a copy of it.
  TProgressEvent OnProgress;

protected:
  // The map's elements, then the layer's own graphic entities. Those are
  // objects of any kind that only the layer's OnDrawObject draws, so they
  // are drawn through the layer, which must then outlive the render.
  std::unique_ptr<TLayerRenderer> DoCreateRenderer() final;
  // The renderer of the map's elements: kinds that draw them in their own
  // way make their own.
  virtual std::unique_ptr<TElementLayerRenderer> MakeRenderer(TElementDrawState state) const;

private:
  // What a renderer draws from: the map's elements as they are now and
  // copies of the layer's styles.
  TElementDrawState DrawState() const;

  TRect2D FMapExtent = EmptyRect2D;
  std::shared_ptr<TMapPlacement> FPlacement = std::make_shared<TMapPlacement>();
  std::shared_ptr<TPlacedElements> FPlaced = std::make_shared<TPlacedElements>();
  bool FByLayer = false;
  std::shared_ptr<TMapContentsCell> FContents;
};

class TdgtCosmeticLyr : public TdgtElementLayer {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtCosmeticLyr(TObject* owner);
  static int32_t ClassLayerType() { return 0x400; }
  static int32_t ClassLayerDrawOrder() { return 255; }
  static std::string ClassLayerTypeName() { return "Cosmetic"; }
};

// Building outlines filled in the colour of their height's class.
class TdgtBuildVecLyr : public TdgtElementLayer {
  ZEV_CLASS(TLayerClass)
public:
  // Takes the map's building classes until the view gives its own.
  explicit TdgtBuildVecLyr(TObject* owner);
  static int32_t ClassLayerType() { return 0x404; }
  static int32_t ClassLayerDrawOrder() { return 2; }
  static std::string ClassLayerTypeName() { return "BuildVec"; }

  static constexpr const char* LegendTitle = "Building High";

  const std::vector<TBuildColorRec>& BuildColors() const { return FBuildColors; }
  // Takes the classes and rebuilds the legend when they differ.
  void SetBuildColors(const std::vector<TBuildColorRec>& classes);
  void TakeBuildColors(const std::vector<TBuildColorRec>& classes) override { SetBuildColors(classes); }
  // One entry per class, stating the rule drawing uses.
  void BuildLegend() override;

protected:
  std::unique_ptr<TElementLayerRenderer> MakeRenderer(TElementDrawState state) const override;

private:
  std::vector<TBuildColorRec> FBuildColors;
};

// Labels: on a transparent background, in the layer's text colour when "By
// Layer" is on, and only within the scale range when that is switched on.
class TdgtTexterLyr : public TdgtElementLayer {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtTexterLyr(TObject* owner);
  static int32_t ClassLayerType() { return 0x406; }
  static int32_t ClassLayerDrawOrder() { return 236; }
  static std::string ClassLayerTypeName() { return "Label"; }

  // "Display within Range": draw only while MinScale <= scale <= MaxScale.
  bool DisplayWithinRange() const { return FDisplayWithinRange; }
  void SetDisplayWithinRange(bool value);

protected:
  std::unique_ptr<TElementLayerRenderer> MakeRenderer(TElementDrawState state) const override;

private:
  bool FDisplayWithinRange = false;
};

class TdgtVectorLyr : public TdgtElementLayer {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtVectorLyr(TObject* owner);
  static int32_t ClassLayerType() { return 0x407; }
  static int32_t ClassLayerDrawOrder() { return 235; }
  static std::string ClassLayerTypeName() { return "Vector"; }
};

// Enters the four element layer classes in the registry under their codes;
// codes already taken are left as they are.
void RegisterElementLayerKinds();
