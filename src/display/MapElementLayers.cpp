#include "display/MapElementLayers.h"

#include <QFont>
#include <QPainter>

#include "core/Exceptions.h"
#include "display/ViewPortUnit.h"
#include "document/zirORIDataBase.h"
#include "drawing/Patterns.h"
#include "drawing/RenderContext.h"
#include "entities/gisbaseUnit.h"
#include "io/DigitalMapElements.h"
#include "maps/ElementMaps.h"
#include "options/DisplayColorTables.h"
#include "options/DisplayOptions.h"
#include "projection/CoordTransform.h"

ZEV_DEFINE_CLASS(TdgtElementLayer, TdgtLayerVector, TLayerClass, TLayerClass)
ZEV_DEFINE_CLASS(TdgtCosmeticLyr, TdgtElementLayer, TLayerClass, TLayerClassOf<TdgtCosmeticLyr>)
ZEV_DEFINE_CLASS(TdgtBuildVecLyr, TdgtElementLayer, TLayerClass, TLayerClassOf<TdgtBuildVecLyr>)
ZEV_DEFINE_CLASS(TdgtTexterLyr, TdgtElementLayer, TLayerClass, TLayerClassOf<TdgtTexterLyr>)
ZEV_DEFINE_CLASS(TdgtVectorLyr, TdgtElementLayer, TLayerClass, TLayerClassOf<TdgtVectorLyr>)

using namespace DigitalMapElements;

namespace {

// Progress is reported once per this many elements.
constexpr size_t ProgressStep = 64;

// Puts the context's options back when the drawing ends, also on an error.
class TOptionsGuard {
public:
  explicit TOptionsGuard(TRenderContext& Context) : FContext(Context), FSaved(Context.Options()) {}
  ~TOptionsGuard() { FContext.SetOptions(FSaved); }
  TOptionsGuard(const TOptionsGuard&) = delete;
  TOptionsGuard& operator=(const TOptionsGuard&) = delete;
  const TdgtDCOptions& Saved() const { return FSaved; }

private:
  TRenderContext& FContext;
  TdgtDCOptions FSaved;
};

// The pen and fill of elements that carry them.
const TdgtPenAttrib* PenOf(const TdgtObject& E) {
  switch (E.GetObjType()) {
    case otLine:
      return &static_cast<const TdgtLine&>(E).Pen;
    case otRectangle:
    case otRoundRect:
    case otEllipse:
      return &static_cast<const TdgtBoxElement&>(E).Pen;
    case otArc:
      return &static_cast<const TdgtArc&>(E).Pen;
    case otPolyLine:
      return &static_cast<const TdgtPolyLine&>(E).Pen;
    case otPolygon:
      return &static_cast<const TdgtPolygon&>(E).Pen;
    case otPLines:
    case otRegion:
      return &static_cast<const TdgtPartsElement&>(E).Pen;
    default:
      return nullptr;
  }
}

const TdgtBrushAttrib* BrushOf(const TdgtObject& E) {
  switch (E.GetObjType()) {
    case otRectangle:
    case otRoundRect:
    case otEllipse:
      return &static_cast<const TdgtBoxElement&>(E).Brush;
    case otArc: {
      const auto& Arc = static_cast<const TdgtArc&>(E);
      return Arc.Filled ? &Arc.Brush : nullptr;
    }
    case otPolyLine: {
      const auto& Line = static_cast<const TdgtPolyLine&>(E);
      return Line.Closed ? &Line.Brush : nullptr;
    }
    case otPolygon:
      return &static_cast<const TdgtPolygon&>(E).Brush;
    case otRegion:
      return &static_cast<const TdgtRegion&>(E).Brush;
    default:
      return nullptr;
  }
}

const TdgtFontAttrib* FontOf(const TdgtObject& E) {
  switch (E.GetObjType()) {
    case otText:
      return &static_cast<const TdgtText&>(E).Font;
    case otRectText:
      return &static_cast<const TdgtRectText&>(E).Font;
    default:
      return nullptr;
  }
}

}  // namespace

// ---- element layer ----------------------------------------------------------

TdgtElementLayer::TdgtElementLayer(TObject* Owner) : TdgtLayerVector(Owner) {
  if (const auto* Map = dynamic_cast<const TdgtMap*>(Owner)) {
    FMapExtent = Map->Extent();
    FPlacement = TMapPlacement(Map->CoordBlock().Params);
    FContents = Map->ContentsCell();
    SetCaption(Map->SourceFile().string());
  }
}

void TdgtElementLayer::SetByLayer(bool Value) {
  if (Value == FByLayer) return;
  FByLayer = Value;
  DoChange();
}

void TdgtElementLayer::ComputeExtent() { SetExtent(FPlacement.ExtentIn(FMapExtent, Viewport())); }

const TElementMapContents* TdgtElementLayer::LoadedElements() const {
  // The cell is the map's: opening or closing the map changes what is seen.
  return FContents ? dynamic_cast<const TElementMapContents*>(FContents->Contents.get()) : nullptr;
}

void TdgtElementLayer::DoDraw(TdgtViewPort& Viewport) {
  if (Viewport.Scale() <= 0 || !DrawsAtScale(Viewport)) return;
  if (const TMapContents* Contents = FContents ? FContents->Contents.get() : nullptr) DrawElements(Viewport, *Contents);
  TdgtLayerVector::DoDraw(Viewport);  // the graphic entities the layer holds itself
}

// The copies are numbered as the map's elements are; an element with a point
// that has no place in the view's system has none.
const TdgtElementLayer::TElements* TdgtElementLayer::PlacedElements(const TdgtViewPort& Viewport) {
  const TElementMapContents* Loaded = LoadedElements();
  const TCoordTransform* Transform = FPlacement.Into(Viewport);
  if (!Loaded || !Transform) return nullptr;
  if (FPlaced.Generation == FPlacement.Generation() && FPlaced.Serial == Loaded->Serial()) return &FPlaced.Elements;
  FPlaced = TPlacedElements{FPlacement.Generation(), Loaded->Serial(), {}};
  const TdgtObject::TPointPlace Place = [Transform](TPoint3D& P) {
    TPoint2D Out;
    if (!Transform->Forward(TPoint2D{P.X, P.Y}, Out)) return false;
    P.X = Out.X;
    P.Y = Out.Y;
    return true;
  };
  FPlaced.Elements.reserve(Loaded->Count());
  for (size_t I = 0; I < Loaded->Count(); ++I) FPlaced.Elements.push_back(Loaded->Element(I)->PlacedCopy(Place));
  return &FPlaced.Elements;
}

// What the layer asks its map for: the view, grown by the reach of what is
// drawn in pixels (wide pens, symbols), in the map's own coordinates. A view
// that has no place in the map's system asks for the whole map.
TMapQuery TdgtElementLayer::ViewQuery(TdgtViewPort& Viewport) {
  const double Margin = Viewport.WorldOf(DrawReachPixels);
  const TRect2D& View = Viewport.ViewRect();
  TMapQuery Query{{View.Left - Margin, View.Top + Margin, View.Right + Margin, View.Bottom - Margin}, Viewport.Scale()};
  if (const TCoordTransform* Transform = FPlacement.Into(Viewport)) {
    const TRect2D InMap = Transform->InverseRect(Query.Rect);
    Query.Rect = InMap.Left <= InMap.Right ? InMap : FContents->Contents->Extent();
    Query.Resolution = (Query.Rect.Right - Query.Rect.Left) / std::max(Viewport.Width(), 1);
  }
  return Query;
}

// One painter and one set of options for the whole walk: elements of the
// same style change nothing on the painter from one to the next. Elements
// of a map in another system are drawn from their copies in the view's,
// found by number, so the map makes none of its own for them.
void TdgtElementLayer::DrawElements(TdgtViewPort& Viewport, const TMapContents& Contents) {
  TRenderContext& Context = CurrentRenderContext();
  if (Context.Cancelled() || Viewport.DrawBuffer().isNull()) return;
  const TElements* Placed = PlacedElements(Viewport);
  const TMapQuery Query = ViewQuery(Viewport);
  QPainter Canvas(&Viewport.DrawBuffer());
  PrepareCanvas(Canvas);
  const TOptionsGuard Guard(Context);
  TdgtDCOptions Base = LayerOptions();
  Base.Painter = &Canvas;

  class TDrawer : public TMapAnswer {
  public:
    TDrawer(TdgtElementLayer& Layer, TdgtViewPort& Viewport, QPainter& Canvas, const TdgtDCOptions& Base, size_t Count)
        : FLayer(Layer), FViewport(Viewport), FCanvas(Canvas), FBase(Base), FCount(Count) {}
    void Element(uint32_t Number, const TdgtObject& Shown) override { Show(Number, &Shown); }
    bool Stopped() const override { return CurrentRenderContext().Cancelled(); }
    // Element Number of the map as Shown, or nothing without it.
    void Show(uint32_t Number, const TdgtObject* Shown) {
      if (FWalked++ % ProgressStep == 0 && FLayer.OnProgress)
        FLayer.OnProgress(FLayer, static_cast<int>(uint64_t(Number) * 100 / FCount));
      if (!Shown) return;
      CurrentRenderContext().SetOptions(FLayer.ElementOptions(*Shown, FBase));
      FLayer.PrepareElement(FCanvas, *Shown);
      FViewport.DrawElement(*Shown, vbDraw, &FCanvas);
    }

  private:
    TdgtElementLayer& FLayer;
    TdgtViewPort& FViewport;
    QPainter& FCanvas;
    const TdgtDCOptions& FBase;
    size_t FCount;
    size_t FWalked = 0;
  };
  const TElementMapContents* Loaded = LoadedElements();
  TDrawer Drawer(*this, Viewport, Canvas, Base, Loaded ? std::max<size_t>(Loaded->Count(), 1) : 1);
  if (!Placed) {
    Contents.Query(Query, Drawer);
    return;
  }
  for (const uint32_t Number : Loaded->ElementsIn(Query.Rect)) {
    if (Drawer.Stopped()) return;
    Drawer.Show(Number, (*Placed)[Number].get());
  }
}

TdgtDCOptions TdgtElementLayer::LayerOptions() const {
  TdgtDCOptions Options;
  Options.PenWidth = LineStyle().PenSize;
  Options.LineStyle = LineStyle().Pattern;
  Options.PenColor = LineStyle().Color;
  Options.FillColor = FillStyle().BrushColor;
  Options.FillPattern = FillStyle().BrushStyle;
  Options.BackColor = FillStyle().BackColor;
  return Options;
}

TdgtDCOptions TdgtElementLayer::ElementOptions(const TdgtObject& Element, const TdgtDCOptions& Base) const {
  TdgtDCOptions Options = Base;
  const TdgtBrushAttrib* Brush = BrushOf(Element);
  if (Brush) {  // filled shapes take the layer's outline from its region style
    Options.PenWidth = FillStyle().LineSize;
    Options.LineStyle = FillStyle().LineStyle;
    Options.PenColor = FillStyle().LineColor;
  }
  if (FByLayer || !Element.HasStyle) return Options;
  if (const TdgtPenAttrib* Pen = PenOf(Element)) {
    Options.PenWidth = Pen->Width;
    Options.PenColor = static_cast<uint32_t>(Pen->Color);
    Options.LineStyle = 1;
  }
  if (Brush) {
    // Styled shapes fill solid, except those whose brush says "no fill":
    // painting them in their fore colour would hide the map beneath.
    Options.FillColor = static_cast<uint32_t>(Brush->ForeColor);
    Options.FillPattern = Brush->Pattern == ClearFillPattern ? ClearFillPattern : 0;
  }
  if (const TdgtFontAttrib* Font = FontOf(Element)) Options.PenColor = static_cast<uint32_t>(Font->ForeColor);
  return Options;
}

// ---- cosmetic layer -----------------------------------------------------------

TdgtCosmeticLyr::TdgtCosmeticLyr(TObject* Owner) : TdgtElementLayer(Owner) { SetLayerCode(ClassLayerType()); }

// ---- building vector layer ----------------------------------------------------

TdgtBuildVecLyr::TdgtBuildVecLyr(TObject* Owner) : TdgtElementLayer(Owner) {
  SetLayerCode(ClassLayerType());
  if (const auto* Global = GlobalBuildColors())
    FBuildColors = *Global;
  else if (const auto* Map = dynamic_cast<const TdgtBuildvecMap*>(Owner))
    FBuildColors = Map->BuildColors;
  else
    FBuildColors = DefaultBuildColors();
  BuildLegend();
}

void TdgtBuildVecLyr::SetBuildColors(const std::vector<TBuildColorRec>& Classes) {
  if (Classes == FBuildColors) return;
  FBuildColors = Classes;
  BuildLegend();
  DoChange();
}

void TdgtBuildVecLyr::BuildLegend() {
  ClearLegends();
  TdgtBaseLegends& Legend = AddLegends(LegendTitle);
  for (const TBuildColorRec& Class : FBuildColors)
    Legend.AddLegend(BuildingClassLegendText(Class), Class.Color);  // the colour drawn
}

// A building is filled in its class's colour, black when no class holds its
// height, whatever fill the outline file gave it; one without a height (0 or
// void) keeps only its outline, as the building grid leaves such cells
// undrawn.
TdgtDCOptions TdgtBuildVecLyr::ElementOptions(const TdgtObject& Element, const TdgtDCOptions& Base) const {
  TdgtDCOptions Options = TdgtElementLayer::ElementOptions(Element, Base);
  const int32_t Height = BuildingHeight(Element);
  if (Height == 0 || Height == -9999) {
    Options.FillPattern = ClearFillPattern;
    return Options;
  }
  const int Class = BuildingClassIndex(FBuildColors, Height);
  Options.FillColor = Class < 0 ? 0 : FBuildColors[size_t(Class)].Color;
  Options.FillPattern = 0;
  return Options;
}

// ---- text layer -----------------------------------------------------------------

TdgtTexterLyr::TdgtTexterLyr(TObject* Owner) : TdgtElementLayer(Owner) { SetLayerCode(ClassLayerType()); }

void TdgtTexterLyr::SetDisplayWithinRange(bool Value) {
  if (Value == FDisplayWithinRange) return;
  FDisplayWithinRange = Value;
  DoChange();
}

bool TdgtTexterLyr::DrawsAtScale(const TdgtViewPort& Viewport) const {
  return !FDisplayWithinRange || (Viewport.Scale() >= MinScale() && Viewport.Scale() <= MaxScale());
}

void TdgtTexterLyr::PrepareCanvas(QPainter& Canvas) {
  FCanvasFont = Canvas.font();
  if (!ByLayer()) return;
  QFont Font(QString::fromStdString(FontNameText(TextStyle().FontName)));
  Font.setPointSize(TextStyle().FontSize > 0 ? TextStyle().FontSize : 8);
  Font.setBold(TextStyle().FontStyle & fsBold);
  Font.setItalic(TextStyle().FontStyle & fsItalic);
  Font.setUnderline(TextStyle().FontStyle & fsUnderline);
  Font.setStrikeOut(TextStyle().FontStyle & fsStrikeOut);
  Canvas.setFont(Font);
}

void TdgtTexterLyr::PrepareElement(QPainter& Canvas, const TdgtObject& Element) {
  if (ByLayer()) return;
  const TdgtFontAttrib* Own = Element.HasStyle ? FontOf(Element) : nullptr;
  QFont Font = FCanvasFont;
  if (Own && !Own->Name.empty()) Font.setFamily(QString::fromStdString(Own->Name));
  if (Own && Own->Size > 0) Font.setPointSize(Own->Size);
  if (Canvas.font() != Font) Canvas.setFont(Font);
}

// Labels go out on a transparent background, in the layer's text colour
// when it forces its style.
TdgtDCOptions TdgtTexterLyr::ElementOptions(const TdgtObject& Element, const TdgtDCOptions& Base) const {
  TdgtDCOptions Options = TdgtElementLayer::ElementOptions(Element, Base);
  Options.BackMode = 0;
  if (FontOf(Element) && (ByLayer() || !Element.HasStyle)) Options.PenColor = TextStyle().FontColor;
  return Options;
}

// ---- vector layer ---------------------------------------------------------------

TdgtVectorLyr::TdgtVectorLyr(TObject* Owner) : TdgtElementLayer(Owner) { SetLayerCode(ClassLayerType()); }

// ---- registration ---------------------------------------------------------------

void RegisterElementLayerKinds() {
  RegisterLayerIfFree<TdgtCosmeticLyr>();
  RegisterLayerIfFree<TdgtBuildVecLyr>();
  RegisterLayerIfFree<TdgtTexterLyr>();
  RegisterLayerIfFree<TdgtVectorLyr>();
}
