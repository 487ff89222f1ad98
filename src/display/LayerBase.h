#pragma once
// What every layer of a map control shares: viewport, owner, extent, scale
// range, data unit, the guarded draw and message entry points, and the
// conversion between the layer's data coordinates and the viewport's world.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "display/LayerFieldInfo.h"
#include "display/LayerNodeUnit.h"
#include "display/LayerRenderer.h"
#include "document/zirORIDataBase.h"
#include "entities/StyleRecords.h"
#include "options/DisplayColorRecords.h"

class QRegion;
class TProjection;

// Mouse notifications of layers: the button value of a left press, and the
// shift-state bit that marks a press as the second of a double click.
inline constexpr int MouseLeftButton = 1;
inline constexpr int ShiftDoubleClick = 0x01000000;

class TdgtLayerAbstract : public TdgtBaseLayerNode {
  ZEV_CLASS(TLayerClass)
public:
  using TDrawEvent = std::function<void(TdgtViewPort&, TdgtLayerAbstract&)>;
  using TNotifyEvent = std::function<void(TdgtLayerAbstract&, int32_t code, intptr_t data)>;
  using TMousePointEvent = std::function<void(TdgtLayerAbstract&, const TPoint2D&)>;

  explicit TdgtLayerAbstract(TObject* owner);
  ~TdgtLayerAbstract() override;

  void HandleMessage(int32_t a, int32_t b, int32_t c, int32_t d);
  // Draws what the layer shows now through its renderer.
  void Draw(TdgtViewPort& viewport);
  // A renderer of what the layer shows now, loading the layer first; null
  // while it is hidden or drawing.
  std::unique_ptr<TLayerRenderer> CreateRenderer();
  virtual void Load() {}
  virtual void Unload() {}
  virtual void DoMessage(int32_t a, int32_t b, int32_t c, int32_t d) = 0;
  // How a layer without a renderer of its own draws (DoCreateRenderer).
  virtual void DoDraw(TdgtViewPort& /*Viewport*/) {}
  virtual void DoDrawSelection(TdgtViewPort& /*Viewport*/) {}
  virtual int32_t WriteToFile();
  virtual void DoReset() {}
  // Nothing while drawing or already resetting.
  void Reset();
  void DrawSelection(TdgtViewPort& viewport);
  virtual void MouseDown(int /*Button*/, int /*Shift*/, int /*X*/, int /*Y*/) {}
  virtual void MouseMove(int shift, int x, int y);
  virtual void MouseUp(int /*Button*/, int /*Shift*/, int /*X*/, int /*Y*/) {}
  // Subclasses set the extent from their data.
  virtual void ComputeExtent() {}
  virtual void BuildLegend() {}
  // The building height classes of the view the layer is shown in; only
  // layers of building maps colour by them.
  virtual void TakeBuildColors(const std::vector<TBuildColorRec>& /*Classes*/) {}
  // Theme layers answer the type code of their theme's group and the fields
  // they draw; other layers have no theme type and no fields.
  virtual int32_t ThemeTypeCode() const { return NoThemeType; }
  virtual void GetFieldInfo(TFieldInfoList& /*List*/) const {}
  // Layers of records: select those inside a region of device pixels, and
  // select or move to one record on request from outside. Callback brings
  // a world point into view; without one a record off the view is still
  // highlighted.
  using TRecordCallback = std::function<void(const TPoint2D& world)>;
  virtual void SelectInRegion(const QRegion& /*Region*/) {}
  virtual void SelectRecordAt(TdgtViewPort& /*Viewport*/, int32_t /*Index*/, const TRecordCallback& /*Callback*/,
                              bool /*AddToSelection*/) {}
  virtual void MoveToRecord(TdgtViewPort& /*Viewport*/, int32_t /*Index*/) {}
  // Data coordinates to world and back; unconvertible points stay as they are.
  virtual void DataToWorld(const TPoint2D& p, TPoint2D& result) const;
  virtual void WorldToData(const TPoint2D& p, TPoint2D& result) const;

  // True when R was the same as the extent (within 0.1), which is then kept.
  bool SetExtent(const TRect2D& r);
  const TRect2D& Extent() const { return FExtent; }
  const TRect2D& DisplayExtent() const { return FDisplayExtent; }
  // Stores V and resets when it differs.
  void SetViewport(TdgtViewPort* v);
  TdgtViewPort* Viewport() const { return FViewport; }
  TObject* Owner() const { return FOwner; }
  void SetScaleRange(double minScale, double maxScale) {
    FMinScale = minScale;
    FMaxScale = maxScale;
  }
  double MinScale() const { return FMinScale; }
  double MaxScale() const { return FMaxScale; }
  void SetUseAlpha(bool value) { FUseAlpha = value; }
  bool UseAlpha() const { return FUseAlpha; }
  void SetAlpha(uint8_t value) { FAlpha = value; }
  uint8_t Alpha() const { return FAlpha; }
  void SetDataUnit(uint8_t index) { FDataUnit = index; }
  uint8_t DataUnit() const { return FDataUnit; }
  // Metres per data unit.
  double UnitFactor() const;
  // The layer's own data system, or none.
  void SetProjection(std::unique_ptr<TProjection> projection);
  const TProjection* Projection() const { return FProjection.get(); }
  void NotifyOwner(int32_t code, intptr_t data);

  // What a renderer that draws through the layer calls.
  void DrawItself(TdgtViewPort& viewport);

  bool Loaded() const { return FLoaded; }
  bool Drawing() const { return FDrawing; }
  bool Resetting() const { return FResetting; }

  TDrawEvent OnDraw;
  TNotifyEvent Notify;
  TMousePointEvent OnMouseMovePoint;

protected:
  void SetLoaded(bool value) { FLoaded = value; }
  // The layer's renderer. Layers whose drawing state is a copy away make
  // their own; by default a renderer draws through the layer itself (OnDraw
  // or DoDraw), which must then outlive the render.
  virtual std::unique_ptr<TLayerRenderer> DoCreateRenderer();

private:
  bool FUseAlpha = false;
  uint8_t FAlpha = 255;
  double FMinScale = 0.001;
  double FMaxScale = 1000.0;
  TRect2D FExtent = EmptyRect2D;
  TRect2D FDisplayExtent = EmptyRect2D;
  TdgtViewPort* FViewport = nullptr;
  uint8_t FDataUnit = 0;
  bool FResetting = false, FDrawing = false, FLoaded = false;
  std::unique_ptr<TProjection> FProjection;
  TObject* FOwner;
};

// Layers that paint raster data straight into the viewport's buffers.
class TdgtLayerPixel : public TdgtLayerAbstract {
  ZEV_CLASS(TLayerClass)
public:
  using TdgtLayerAbstract::TdgtLayerAbstract;
  void DoMessage(int32_t, int32_t, int32_t, int32_t) override {}
};

// Layers that draw objects with line, fill, text and symbol styles.
class TdgtLayerVector : public TdgtLayerAbstract {
  ZEV_CLASS(TLayerClass)
public:
  using TDrawObjectEvent = std::function<void(TdgtViewPort&, TObject&)>;
  using TdgtLayerAbstract::TdgtLayerAbstract;

  void DoMessage(int32_t, int32_t, int32_t, int32_t) override {}
  // Every object in list order, through OnDrawObject.
  void DoDraw(TdgtViewPort& viewport) override;
  int32_t WriteToFile() override { return 0; }

  // Setters report a change only when the value differs.
  void SetLineStyle(const TLineStyleRec& style);
  void SetFillStyle(const TRegionStyleRec& style);
  void SetTextStyle(const TTextStyleRec& style);
  void SetSymbolStyle(const TSymbolStyleRec& style);
  const TLineStyleRec& LineStyle() const { return FLineStyle; }
  const TRegionStyleRec& FillStyle() const { return FFillStyle; }
  const TTextStyleRec& TextStyle() const { return FTextStyle; }
  const TSymbolStyleRec& SymbolStyle() const { return FSymbolStyle; }

  std::vector<std::unique_ptr<TObject>> Objects;
  TDrawObjectEvent OnDrawObject;

private:
  template <class T>
  void Store(T& field, const T& value);

  TLineStyleRec FLineStyle;
  TRegionStyleRec FFillStyle;
  TTextStyleRec FTextStyle;
  TSymbolStyleRec FSymbolStyle;
};

// Enters a layer class in the registry under its code; a code already taken
// is left as it is.
template <class TLayer>
void RegisterLayerIfFree() {
  if (!TzirORIDataBase::LayerClassByCode(TLayer::ClassLayerType()))
    TzirORIDataBase::RegisterLayer(TLayer::ClassLayerType(), TLayer::StaticClass());
}
