/*
 * Holds the behaviour all layers share. Each entry point loads the layer on first use, and the
 * FDrawing and FResetting flags, set through TFlagScope, turn away re-entry. The default renderer
 * draws back through the layer itself, so OnDraw or DoDraw runs inside the drawing flag. Points
 * pass between data and world coordinates through the unit factor, the layer's own projection and
 * the viewport's projection. Vector layers draw their objects through OnDrawObject and report a
 * style change only when the value differs.
 */
#include "display/LayerBase.h"

#include "core/Exceptions.h"
#include "core/UnitConverter.h"
#include "display/ViewPortUnit.h"
#include "projection/Projection.h"

ZEV_DEFINE_CLASS(TdgtLayerAbstract, TdgtBaseLayerNode, TLayerClass, TLayerClass)
ZEV_DEFINE_CLASS(TdgtLayerPixel, TdgtLayerAbstract, TLayerClass, TLayerClass)
ZEV_DEFINE_CLASS(TdgtLayerVector, TdgtLayerAbstract, TLayerClass, TLayerClass)

namespace {

// Sets a flag for a scope and clears it on every exit path.
class TFlagScope {
public:
  explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
};

}  // namespace

TdgtLayerAbstract::TdgtLayerAbstract(TObject* owner) : FOwner(owner) {}

// Subclasses unload in their own destructors: a base destructor cannot reach
// their Unload.
TdgtLayerAbstract::~TdgtLayerAbstract() = default;

// Hidden layers ignore messages, and a layer is loaded before its first message. A message
// arriving while the layer draws, or from inside DoMessage itself, is dropped.
void TdgtLayerAbstract::HandleMessage(int32_t a, int32_t b, int32_t c, int32_t d) {
  if (!Visible()) return;
  if (!FLoaded) Load();
  if (FDrawing) return;
  TFlagScope Scope(FDrawing);
  DoMessage(a, b, c, d);
}

void TdgtLayerAbstract::Draw(TdgtViewPort& viewport) {
  // A zero scale draws nothing. A null renderer, for a hidden or drawing layer, is skipped.
  if (viewport.Scale() == 0) return;
  if (std::unique_ptr<TLayerRenderer> Renderer = CreateRenderer()) Renderer->Render(viewport);
}

std::unique_ptr<TLayerRenderer> TdgtLayerAbstract::CreateRenderer() {
  if (!Visible()) return nullptr;
  if (!FLoaded) Load();
  if (FDrawing) return nullptr;
  // An OnDraw hook draws the layer in place of its class, so it goes
  // through the layer itself.
  if (OnDraw) return TdgtLayerAbstract::DoCreateRenderer();
  return DoCreateRenderer();
}

namespace {

// Draws through the layer, marked as drawing meanwhile so that it is not
// reset under the render.
class TLayerSelfRenderer final : public TLayerRenderer {
public:
  explicit TLayerSelfRenderer(TdgtLayerAbstract& layer) : TLayerRenderer(layer.Caption()), FLayer(layer) {}
  void Render(TdgtViewPort& viewport) override { FLayer.DrawItself(viewport); }

private:
  TdgtLayerAbstract& FLayer;
};

}  // namespace

std::unique_ptr<TLayerRenderer> TdgtLayerAbstract::DoCreateRenderer() {
  return std::make_unique<TLayerSelfRenderer>(*this);
}

void TdgtLayerAbstract::DrawItself(TdgtViewPort& viewport) {
  if (FDrawing) return;
  // The flag is cleared even when OnDraw or DoDraw throws, so a failed draw does not block later
  // ones.
  TFlagScope Scope(FDrawing);
  if (OnDraw)
    OnDraw(viewport, *this);
  else
    DoDraw(viewport);
}

void TdgtLayerAbstract::DrawSelection(TdgtViewPort& viewport) {
  if (!Visible()) return;
  if (!FLoaded) Load();
  // Selection draws directly, without a renderer. It is skipped while the layer draws or at zero
  // scale.
  if (!FDrawing && viewport.Scale() != 0) DoDrawSelection(viewport);
}

int32_t TdgtLayerAbstract::WriteToFile() { throw Exception("writetofile unimplmention"); }

void TdgtLayerAbstract::Reset() {
  // A reset asked for during a draw is dropped, not deferred. FResetting stops DoReset from
  // recursing into Reset.
  if (FDrawing || FResetting) return;
  TFlagScope Scope(FResetting);
  DoReset();
}

void TdgtLayerAbstract::MouseMove(int /*Shift*/, int x, int y) {
  if (OnMouseMovePoint) OnMouseMovePoint(*this, TPoint2D{static_cast<double>(x), static_cast<double>(y)});
}

bool TdgtLayerAbstract::SetExtent(const TRect2D& r) {
  // An extent within 0.1 of the current one counts as unchanged and is kept. Otherwise both the
  // extent and the display extent take the new value.
  if (IsSameRectangle(r, FExtent, 0.1)) return true;
  FExtent = r;
  FDisplayExtent = r;
  return false;
}

void TdgtLayerAbstract::SetViewport(TdgtViewPort* v) {
  if (v == FViewport) return;
  FViewport = v;
  Reset();
}

double TdgtLayerAbstract::UnitFactor() const {
  // Unit index 0 is taken as the base unit, giving factor 1 without a converter. Any other unit
  // converts a value of 1 from that unit to unit 0.
  if (FDataUnit == 0) return 1.0;
  TDistanceConverter Converter;
  Converter.SetFromUnit(FDataUnit);
  Converter.SetToUnit(0);
  Converter.Value = 1.0;
  Converter.Convert();
  return Converter.Result;
}

void TdgtLayerAbstract::SetProjection(std::unique_ptr<TProjection> projection) { FProjection = std::move(projection); }

void TdgtLayerAbstract::NotifyOwner(int32_t code, intptr_t data) {
  if (Notify) Notify(*this, code, data);
}

// Without a viewport, or with one whose system is unset, data coordinates are
// world coordinates.
void TdgtLayerAbstract::DataToWorld(const TPoint2D& p, TPoint2D& result) const {
  result = p;
  if (!FViewport || !FViewport->Projection().IsSet()) return;
  // The order is: scale by the unit factor, then the layer's inverse projection, then the
  // viewport's forward projection. If the inverse fails, the result stays the scaled point.
  const double Factor = UnitFactor();
  result = TPoint2D{p.X * Factor, p.Y * Factor};
  try {
    if (FProjection) result = FProjection->Inverse(result);
  } catch (const EProjectionError&) {
    return;
  }
  try {
    // If the forward projection fails, the point stays as the inverse left it.
    result = FViewport->Projection().Forward(result);
  } catch (const EProjectionError&) {
  }
}

void TdgtLayerAbstract::WorldToData(const TPoint2D& p, TPoint2D& result) const {
  result = p;
  if (!FViewport || !FViewport->Projection().IsSet()) return;
  try {
    // This is DataToWorld in reverse order. Each failing step leaves the previous stage's value,
    // and the division by the unit factor still follows.
    result = FViewport->Projection().Inverse(result);
  } catch (const EProjectionError&) {
  }
  try {
    if (FProjection) result = FProjection->Forward(result);
  } catch (const EProjectionError&) {
  }
  const double Factor = UnitFactor();
  result = TPoint2D{result.X / Factor, result.Y / Factor};
}

// The graphic entities cannot draw themselves yet; until they can, a vector
// layer needs OnDrawObject to show anything and says so.
void TdgtLayerVector::DoDraw(TdgtViewPort& viewport) {
  // An empty object list or a nonpositive scale returns before the handler check. So an empty
  // layer without OnDrawObject does not throw.
  if (viewport.Scale() <= 0 || Objects.empty()) return;
  if (!OnDrawObject) throw Exception("Drawing graphic entities by themselves is not available yet");
  for (const auto& Object : Objects) OnDrawObject(viewport, *Object);
}

template <class T>
void TdgtLayerVector::Store(T& field, const T& value) {
  // Equality is the style record's operator==. DoChange fires only for a real change.
  if (field == value) return;
  field = value;
  DoChange();
}

void TdgtLayerVector::SetLineStyle(const TLineStyleRec& style) { Store(FLineStyle, style); }
void TdgtLayerVector::SetFillStyle(const TRegionStyleRec& style) { Store(FFillStyle, style); }
void TdgtLayerVector::SetTextStyle(const TTextStyleRec& style) { Store(FTextStyle, style); }
void TdgtLayerVector::SetSymbolStyle(const TSymbolStyleRec& style) { Store(FSymbolStyle, style); }
