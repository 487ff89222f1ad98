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
  explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
};

}  // namespace

TdgtLayerAbstract::TdgtLayerAbstract(TObject* Owner) : FOwner(Owner) {}

// Subclasses unload in their own destructors: a base destructor cannot reach
// their Unload.
TdgtLayerAbstract::~TdgtLayerAbstract() = default;

void TdgtLayerAbstract::HandleMessage(int32_t A, int32_t B, int32_t C, int32_t D) {
  if (!Visible()) return;
  if (!FLoaded) Load();
  if (FDrawing) return;
  TFlagScope Scope(FDrawing);
  DoMessage(A, B, C, D);
}

void TdgtLayerAbstract::Draw(TdgtViewPort& Viewport) {
  if (Viewport.Scale() == 0) return;
  if (std::unique_ptr<TLayerRenderer> Renderer = CreateRenderer()) Renderer->Render(Viewport);
}

std::unique_ptr<TLayerRenderer> TdgtLayerAbstract::CreateRenderer() {
  if (!Visible()) return nullptr;
  if (!FLoaded) Load();
  if (FDrawing) return nullptr;
  return DoCreateRenderer();
}

namespace {

// Draws through the layer, marked as drawing meanwhile so that it is not
// reset under the render.
class TLayerSelfRenderer final : public TLayerRenderer {
public:
  explicit TLayerSelfRenderer(TdgtLayerAbstract& Layer) : TLayerRenderer(Layer.Caption()), FLayer(Layer) {}
  void Render(TdgtViewPort& Viewport) override { FLayer.DrawItself(Viewport); }

private:
  TdgtLayerAbstract& FLayer;
};

}  // namespace

std::unique_ptr<TLayerRenderer> TdgtLayerAbstract::DoCreateRenderer() {
  return std::make_unique<TLayerSelfRenderer>(*this);
}

void TdgtLayerAbstract::DrawItself(TdgtViewPort& Viewport) {
  if (FDrawing) return;
  TFlagScope Scope(FDrawing);
  if (OnDraw)
    OnDraw(Viewport, *this);
  else
    DoDraw(Viewport);
}

void TdgtLayerAbstract::DrawSelection(TdgtViewPort& Viewport) {
  if (!Visible()) return;
  if (!FLoaded) Load();
  if (!FDrawing && Viewport.Scale() != 0) DoDrawSelection(Viewport);
}

int32_t TdgtLayerAbstract::WriteToFile() { throw Exception("writetofile unimplmention"); }

void TdgtLayerAbstract::Reset() {
  if (FDrawing || FResetting) return;
  TFlagScope Scope(FResetting);
  DoReset();
}

void TdgtLayerAbstract::MouseMove(int /*Shift*/, int X, int Y) {
  if (OnMouseMovePoint) OnMouseMovePoint(*this, TPoint2D{static_cast<double>(X), static_cast<double>(Y)});
}

bool TdgtLayerAbstract::SetExtent(const TRect2D& R) {
  if (IsSameRectangle(R, FExtent, 0.1)) return true;
  FExtent = R;
  FDisplayExtent = R;
  return false;
}

void TdgtLayerAbstract::SetViewport(TdgtViewPort* V) {
  if (V == FViewport) return;
  FViewport = V;
  Reset();
}

double TdgtLayerAbstract::UnitFactor() const {
  if (FDataUnit == 0) return 1.0;
  TDistanceConverter Converter;
  Converter.SetFromUnit(FDataUnit);
  Converter.SetToUnit(0);
  Converter.Value = 1.0;
  Converter.Convert();
  return Converter.Result;
}

void TdgtLayerAbstract::SetProjection(std::unique_ptr<TProjection> Projection) { FProjection = std::move(Projection); }

void TdgtLayerAbstract::NotifyOwner(int32_t Code, intptr_t Data) {
  if (Notify) Notify(*this, Code, Data);
}

// Without a viewport, or with one whose system is unset, data coordinates are
// world coordinates.
void TdgtLayerAbstract::DataToWorld(const TPoint2D& P, TPoint2D& Result) const {
  Result = P;
  if (!FViewport || !FViewport->Projection().IsSet()) return;
  const double Factor = UnitFactor();
  Result = TPoint2D{P.X * Factor, P.Y * Factor};
  try {
    if (FProjection) Result = FProjection->Inverse(Result);
  } catch (const EProjectionError&) {
    return;
  }
  try {
    Result = FViewport->Projection().Forward(Result);
  } catch (const EProjectionError&) {
  }
}

void TdgtLayerAbstract::WorldToData(const TPoint2D& P, TPoint2D& Result) const {
  Result = P;
  if (!FViewport || !FViewport->Projection().IsSet()) return;
  try {
    Result = FViewport->Projection().Inverse(Result);
  } catch (const EProjectionError&) {
  }
  try {
    if (FProjection) Result = FProjection->Forward(Result);
  } catch (const EProjectionError&) {
  }
  const double Factor = UnitFactor();
  Result = TPoint2D{Result.X / Factor, Result.Y / Factor};
}

// The graphic entities cannot draw themselves yet; until they can, a vector
// layer needs OnDrawObject to show anything and says so.
void TdgtLayerVector::DoDraw(TdgtViewPort& Viewport) {
  if (Viewport.Scale() <= 0 || Objects.empty()) return;
  if (!OnDrawObject) throw Exception("Drawing graphic entities by themselves is not available yet");
  for (const auto& Object : Objects) OnDrawObject(Viewport, *Object);
}

template <class T>
void TdgtLayerVector::Store(T& Field, const T& Value) {
  if (Field == Value) return;
  Field = Value;
  DoChange();
}

void TdgtLayerVector::SetLineStyle(const TLineStyleRec& Style) { Store(FLineStyle, Style); }
void TdgtLayerVector::SetFillStyle(const TRegionStyleRec& Style) { Store(FFillStyle, Style); }
void TdgtLayerVector::SetTextStyle(const TTextStyleRec& Style) { Store(FTextStyle, Style); }
void TdgtLayerVector::SetSymbolStyle(const TSymbolStyleRec& Style) { Store(FSymbolStyle, Style); }
