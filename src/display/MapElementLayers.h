#pragma once
// The layers of the element map kinds: the internal (cosmetic) map, building
// outlines, text maps and vector maps. Each is made by the registry for its
// map (map kind OR 0x400), shares the map's loaded elements and draws them
// one by one through the viewport into its draw buffer.
#include <QFont>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/LayerBase.h"
#include "display/MapPlacement.h"
#include "drawing/DrawingPrimitives.h"
#include "options/DisplayColorRecords.h"

class QPainter;
class TElementMapContents;
class TMapContents;
struct TMapContentsCell;
struct TMapQuery;

namespace DigitalMapElements {
class TdgtObject;
}

// What the element layers share: the map's extent and elements, the own
// style that overrides the elements' when switched on, progress and abort.
class TdgtElementLayer : public TdgtLayerVector {
  ZEV_CLASS(TLayerClass)
public:
  using TProgressEvent = std::function<void(TdgtElementLayer&, int Percent)>;

  // Owner is the map shown, or null for a layer without a map.
  explicit TdgtElementLayer(TObject* Owner);

  // The map's extent in the view's coordinate system.
  void ComputeExtent() override;
  // The elements the map finds on view (TMapContents::Query), in list
  // order, then the layer's own graphic entities. Elements of a map in
  // another coordinate system than the view's are drawn from their copies in
  // the view's system, made at the first draw in that system and kept.
  // Progress is reported every 64 elements drawn, as the share of the map's
  // list passed; drawing stops as soon as the current render context is
  // cancelled.
  void DoDraw(TdgtViewPort& Viewport) override;

  // "By Layer": the layer's styles override the elements' own.
  bool ByLayer() const { return FByLayer; }
  void SetByLayer(bool Value);
  TProgressEvent OnProgress;

protected:
  // How far, in pixels, what an element draws may reach beyond its extent
  // (wide pens, symbols): elements that lie this
  // close to the view are still drawn.
  static constexpr double DrawReachPixels = 256;

  // Whether anything is drawn at the viewport's scale.
  virtual bool DrawsAtScale(const TdgtViewPort& /*Viewport*/) const { return true; }
  // Called once per drawing, before the first element.
  virtual void PrepareCanvas(QPainter& /*Canvas*/) {}
  // Called before each element.
  virtual void PrepareElement(QPainter& /*Canvas*/, const DigitalMapElements::TdgtObject& /*Element*/) {}
  // The options that draw Element: Base (the layer's line and fill) unless
  // it carries its own style and the layer does not force its own.
  virtual TdgtDCOptions ElementOptions(const DigitalMapElements::TdgtObject& Element, const TdgtDCOptions& Base) const;

private:
  // The layer's line and fill as drawing options.
  TdgtDCOptions LayerOptions() const;
  using TElements = std::vector<std::unique_ptr<DigitalMapElements::TdgtObject>>;
  // The map's elements while it is open, else null.
  const TElementMapContents* LoadedElements() const;
  // The elements' copies in the viewport's system; null when the map's
  // elements are drawn as they are.
  const TElements* PlacedElements(const TdgtViewPort& Viewport);
  TMapQuery ViewQuery(TdgtViewPort& Viewport);
  void DrawElements(TdgtViewPort& Viewport, const TMapContents& Contents);

  // The copies of the map's elements in another system, and what they were
  // made from.
  struct TPlacedElements {
    uint64_t Generation = 0;
    uint64_t Serial = 0;  // of the contents they were made from
    TElements Elements;
  };

  TRect2D FMapExtent = EmptyRect2D;
  TMapPlacement FPlacement;
  TPlacedElements FPlaced;
  bool FByLayer = false;
  std::shared_ptr<TMapContentsCell> FContents;
};

class TdgtCosmeticLyr : public TdgtElementLayer {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtCosmeticLyr(TObject* Owner);
  static int32_t ClassLayerType() { return 0x400; }
  static int32_t ClassLayerDrawOrder() { return 255; }
  static std::string ClassLayerTypeName() { return "Cosmetic"; }
};

// Building outlines filled in the colour of their height's class.
class TdgtBuildVecLyr : public TdgtElementLayer {
  ZEV_CLASS(TLayerClass)
public:
  // Takes the building classes of the global options, or the map's own
  // when the global options have not been made.
  explicit TdgtBuildVecLyr(TObject* Owner);
  static int32_t ClassLayerType() { return 0x404; }
  static int32_t ClassLayerDrawOrder() { return 2; }
  static std::string ClassLayerTypeName() { return "BuildVec"; }

  static constexpr const char* LegendTitle = "Building High";

  const std::vector<TBuildColorRec>& BuildColors() const { return FBuildColors; }
  // Takes the classes and rebuilds the legend when they differ.
  void SetBuildColors(const std::vector<TBuildColorRec>& Classes);
  // One entry per class, stating the rule drawing uses.
  void BuildLegend() override;

protected:
  TdgtDCOptions ElementOptions(const DigitalMapElements::TdgtObject& Element, const TdgtDCOptions& Base) const override;

private:
  std::vector<TBuildColorRec> FBuildColors;
};

// Labels: on a transparent background, in the layer's text colour when "By
// Layer" is on, and only within the scale range when that is switched on.
class TdgtTexterLyr : public TdgtElementLayer {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtTexterLyr(TObject* Owner);
  static int32_t ClassLayerType() { return 0x406; }
  static int32_t ClassLayerDrawOrder() { return 236; }
  static std::string ClassLayerTypeName() { return "Label"; }

  // "Display within Range": draw only while MinScale <= scale <= MaxScale.
  bool DisplayWithinRange() const { return FDisplayWithinRange; }
  void SetDisplayWithinRange(bool Value);

protected:
  bool DrawsAtScale(const TdgtViewPort& Viewport) const override;
  // The layer's font when it forces its style; else each label with a style
  // of its own takes its font's name and size, the others the canvas font.
  void PrepareCanvas(QPainter& Canvas) override;
  void PrepareElement(QPainter& Canvas, const DigitalMapElements::TdgtObject& Element) override;
  TdgtDCOptions ElementOptions(const DigitalMapElements::TdgtObject& Element, const TdgtDCOptions& Base) const override;

private:
  bool FDisplayWithinRange = false;
  QFont FCanvasFont;
};

class TdgtVectorLyr : public TdgtElementLayer {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtVectorLyr(TObject* Owner);
  static int32_t ClassLayerType() { return 0x407; }
  static int32_t ClassLayerDrawOrder() { return 235; }
  static std::string ClassLayerTypeName() { return "Vector"; }
};

// Enters the four element layer classes in the registry under their codes;
// codes already taken are left as they are.
void RegisterElementLayerKinds();
