#pragma once
// The renderers of the element layers: the elements their map finds on view,
// drawn one by one through the viewport into its draw buffer, in the layer's
// styles as they were when the renderer was made.
//
// A map owns its loaded elements alone, in the cell it shares with its
// layers, and an edit or a close changes or frees them there. A renderer
// therefore keeps the cell and the number (serial) of the elements it was
// made with, and draws them only while the cell still holds those same,
// unchanged elements: a map closed, reopened or edited since leaves it
// nothing to draw, and it never reads what was freed.
#include <QFont>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "display/LayerRenderer.h"
#include "drawing/DrawingPrimitives.h"
#include "entities/StyleRecords.h"
#include "options/DisplayColorRecords.h"

class QPainter;
class TCoordTransform;
class TElementMapContents;
class TMapContents;
class TMapPlacement;
struct TMapContentsCell;
struct TMapQuery;

namespace DigitalMapElements {
class TdgtObject;
}

// The copies of a map's elements in a view's system, shared by an element
// layer and its renderers: made at the first draw through a transformation
// and kept while the map's elements and that transformation stay, so a draw
// then costs what a draw in the map's own system costs. Its calls may come
// from several threads.
class TPlacedElements {
public:
  using TElements = std::vector<std::unique_ptr<DigitalMapElements::TdgtObject>>;
  // The copies, numbered as the map's elements are; an element with a point
  // that has no place in the transformation's target system has none.
  std::shared_ptr<const TElements> For(const TElementMapContents& map,
                                       const std::shared_ptr<const TCoordTransform>& transform);

private:
  std::mutex FLock;
  uint64_t FSerial = 0;  // of the elements they were made from
  std::shared_ptr<const TCoordTransform> FTransform;
  std::shared_ptr<const TElements> FElements;
};

// What an element layer's renderer draws from.
struct TElementDrawState {
  std::string Caption;
  // The map's cell, and the contents it held when the renderer was made.
  std::shared_ptr<TMapContentsCell> Cell;
  const TMapContents* Contents = nullptr;
  uint64_t Serial = 0;  // of the contents, when they are elements
  // Shared with the layer, as caches that outlive any one render.
  std::shared_ptr<TMapPlacement> Placement;
  std::shared_ptr<TPlacedElements> Placed;
  // The layer's styles; "By Layer" makes them override the elements' own.
  TLineStyleRec LineStyle;
  TRegionStyleRec FillStyle;
  TTextStyleRec TextStyle;
  bool ByLayer = false;
  // Told the share of the map's list passed, every 64 elements drawn.
  std::function<void(int percent)> OnProgress;
};

class TElementLayerRenderer : public TLayerRenderer {
public:
  explicit TElementLayerRenderer(TElementDrawState state);
  ~TElementLayerRenderer() override;
  // The elements the map finds on view (TMapContents::Query), in list
  // order, then what OwnEntities draws. Elements of a map in another
  // coordinate system than the view's are drawn from their copies in the
  // view's system. Drawing stops as soon as the current render context is
  // cancelled.
  void Render(TdgtViewPort& viewport) override;
  // What the layer draws after the map's elements.
  void SetOwnEntities(std::unique_ptr<TLayerRenderer> renderer) { FOwnEntities = std::move(renderer); }

protected:
  const TElementDrawState& State() const { return FState; }
  // Whether anything is drawn at the viewport's scale.
  virtual bool DrawsAtScale(const TdgtViewPort& /*Viewport*/) const { return true; }
  // Called once per drawing, before the first element.
  virtual void PrepareCanvas(QPainter& /*Canvas*/) {}
  // Called before each element.
  virtual void PrepareElement(QPainter& /*Canvas*/, const DigitalMapElements::TdgtObject& /*Element*/) {}
  // The options that draw Element: Base (the layer's line and fill) unless
  // it carries its own style and the layer does not force its own.
  virtual TdgtDCOptions ElementOptions(const DigitalMapElements::TdgtObject& element, const TdgtDCOptions& base) const;

private:
  class TDrawer;
  // The contents the renderer was made with while the map holds them
  // unchanged, else null.
  const TMapContents* ContentsShown() const;
  TMapQuery ViewQuery(TdgtViewPort& viewport, const TMapContents& contents, const TCoordTransform* transform) const;
  void DrawElements(TdgtViewPort& viewport, const TMapContents& contents);
  // The layer's line and fill as drawing options.
  TdgtDCOptions LayerOptions() const;

  const TElementDrawState FState;
  std::unique_ptr<TLayerRenderer> FOwnEntities;
};

// Building outlines filled in the colour of their height's class.
class TBuildingOutlineRenderer final : public TElementLayerRenderer {
public:
  TBuildingOutlineRenderer(TElementDrawState state, std::vector<TBuildColorRec> classes);

protected:
  TdgtDCOptions ElementOptions(const DigitalMapElements::TdgtObject& element, const TdgtDCOptions& base) const override;

private:
  const std::vector<TBuildColorRec> FClasses;
};

// Labels: on a transparent background, in the layer's text colour when it
// forces its style, and only within the scale range when that is switched
// on.
class TLabelRenderer final : public TElementLayerRenderer {
public:
  // MinScale and MaxScale bound the scales drawn when WithinRange is on.
  TLabelRenderer(TElementDrawState state, bool withinRange, double minScale, double maxScale);

protected:
  bool DrawsAtScale(const TdgtViewPort& viewport) const override;
  // The layer's font when it forces its style; else each label with a style
  // of its own takes its font's name and size, the others the canvas font.
  void PrepareCanvas(QPainter& canvas) override;
  void PrepareElement(QPainter& canvas, const DigitalMapElements::TdgtObject& element) override;
  TdgtDCOptions ElementOptions(const DigitalMapElements::TdgtObject& element, const TdgtDCOptions& base) const override;

private:
  const bool FWithinRange;
  const double FMinScale, FMaxScale;
  QFont FCanvasFont;
};
