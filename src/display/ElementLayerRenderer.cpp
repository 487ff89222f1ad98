#include "display/ElementLayerRenderer.h"

#include <QPainter>

#include <algorithm>
#include <utility>

#include "display/MapPlacement.h"
#include "display/ViewPortUnit.h"
#include "drawing/Patterns.h"
#include "drawing/RenderContext.h"
#include "entities/gisbaseUnit.h"
#include "io/DigitalMapElements.h"
#include "maps/ElementMaps.h"
#include "options/DisplayColorTables.h"
#include "projection/CoordTransform.h"

using namespace DigitalMapElements;

namespace {

// Progress is reported once per this many elements.
constexpr size_t ProgressStep = 64;

// How far, in pixels, what an element draws may reach beyond its extent
// (wide pens, symbols): elements that lie this close to the view are still
// drawn.
constexpr double DrawReachPixels = 256;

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

// ---- placed elements ---------------------------------------------------------

std::shared_ptr<const TPlacedElements::TElements> TPlacedElements::For(
    const TElementMapContents& Map, const std::shared_ptr<const TCoordTransform>& Transform) {
  const std::lock_guard<std::mutex> Lock(FLock);
  if (FElements && FTransform == Transform && FSerial == Map.Serial()) return FElements;
  const TdgtObject::TPointPlace Place = [&Transform](TPoint3D& P) {
    TPoint2D Out;
    if (!Transform->Forward(TPoint2D{P.X, P.Y}, Out)) return false;
    P.X = Out.X;
    P.Y = Out.Y;
    return true;
  };
  auto Elements = std::make_shared<TElements>();
  Elements->reserve(Map.Count());
  for (size_t I = 0; I < Map.Count(); ++I) Elements->push_back(Map.Element(I)->PlacedCopy(Place));
  FSerial = Map.Serial();
  FTransform = Transform;
  FElements = std::move(Elements);
  return FElements;
}

// ---- element renderer -------------------------------------------------------

TElementLayerRenderer::TElementLayerRenderer(TElementDrawState State)
    : TLayerRenderer(State.Caption), FState(std::move(State)) {}

TElementLayerRenderer::~TElementLayerRenderer() = default;

void TElementLayerRenderer::Render(TdgtViewPort& Viewport) {
  if (Viewport.Scale() <= 0 || !DrawsAtScale(Viewport)) return;
  if (const TMapContents* Contents = ContentsShown()) DrawElements(Viewport, *Contents);
  if (FOwnEntities) FOwnEntities->Render(Viewport);
}

// Contents of other kinds than elements carry no serial: for them the cell
// holding the same object has to do.
const TMapContents* TElementLayerRenderer::ContentsShown() const {
  const TMapContents* Now = FState.Cell ? FState.Cell->Contents.get() : nullptr;
  if (!Now || Now != FState.Contents) return nullptr;
  const auto* Elements = dynamic_cast<const TElementMapContents*>(Now);
  return !Elements || Elements->Serial() == FState.Serial ? Now : nullptr;
}

// What the renderer asks the map for: the view, grown by the reach of what
// is drawn in pixels (wide pens, symbols), in the map's own coordinates. A
// view that has no place in the map's system asks for the whole map.
TMapQuery TElementLayerRenderer::ViewQuery(TdgtViewPort& Viewport, const TMapContents& Contents,
                                           const TCoordTransform* Transform) const {
  const double Margin = Viewport.WorldOf(DrawReachPixels);
  const TRect2D& View = Viewport.ViewRect();
  TMapQuery Query{{View.Left - Margin, View.Top + Margin, View.Right + Margin, View.Bottom - Margin}, Viewport.Scale()};
  if (Transform) {
    const TRect2D InMap = Transform->InverseRect(Query.Rect);
    Query.Rect = InMap.Left <= InMap.Right ? InMap : Contents.Extent();
    Query.Resolution = (Query.Rect.Right - Query.Rect.Left) / std::max(Viewport.Width(), 1);
  }
  return Query;
}

// Shows the elements of a walk: Element Number of the map as Shown, or
// nothing without it.
class TElementLayerRenderer::TDrawer : public TMapAnswer {
public:
  TDrawer(TElementLayerRenderer& Renderer, TdgtViewPort& Viewport, QPainter& Canvas, const TdgtDCOptions& Base,
          size_t Count)
      : FRenderer(Renderer), FViewport(Viewport), FCanvas(Canvas), FBase(Base), FCount(Count) {}
  void Element(uint32_t Number, const TdgtObject& Shown) override { Show(Number, &Shown); }
  bool Stopped() const override { return CurrentRenderContext().Cancelled(); }
  void Show(uint32_t Number, const TdgtObject* Shown) {
    const auto& Progress = FRenderer.FState.OnProgress;
    if (FWalked++ % ProgressStep == 0 && Progress) Progress(static_cast<int>(uint64_t(Number) * 100 / FCount));
    if (!Shown) return;
    CurrentRenderContext().SetOptions(FRenderer.ElementOptions(*Shown, FBase));
    FRenderer.PrepareElement(FCanvas, *Shown);
    FViewport.DrawElement(*Shown, vbDraw, &FCanvas);
  }

private:
  TElementLayerRenderer& FRenderer;
  TdgtViewPort& FViewport;
  QPainter& FCanvas;
  const TdgtDCOptions& FBase;
  size_t FCount;
  size_t FWalked = 0;
};

// One painter and one set of options for the whole walk: elements of the
// same style change nothing on the painter from one to the next. Elements
// of a map in another system are drawn from their copies in the view's,
// found by number, so the map makes none of its own for them.
void TElementLayerRenderer::DrawElements(TdgtViewPort& Viewport, const TMapContents& Contents) {
  TRenderContext& Context = CurrentRenderContext();
  if (Context.Cancelled() || Viewport.DrawBuffer().isNull()) return;
  const auto* Loaded = dynamic_cast<const TElementMapContents*>(&Contents);
  const std::shared_ptr<const TCoordTransform> Transform = FState.Placement->Into(Viewport);
  const std::shared_ptr<const TPlacedElements::TElements> Placed =
      Loaded && Transform ? FState.Placed->For(*Loaded, Transform) : nullptr;
  const TMapQuery Query = ViewQuery(Viewport, Contents, Transform.get());
  QPainter Canvas(&Viewport.DrawBuffer());
  PrepareCanvas(Canvas);
  const TOptionsGuard Guard(Context);
  TdgtDCOptions Base = LayerOptions();
  Base.Painter = &Canvas;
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

TdgtDCOptions TElementLayerRenderer::LayerOptions() const {
  TdgtDCOptions Options;
  Options.PenWidth = FState.LineStyle.PenSize;
  Options.LineStyle = FState.LineStyle.Pattern;
  Options.PenColor = FState.LineStyle.Color;
  Options.FillColor = FState.FillStyle.BrushColor;
  Options.FillPattern = FState.FillStyle.BrushStyle;
  Options.BackColor = FState.FillStyle.BackColor;
  return Options;
}

TdgtDCOptions TElementLayerRenderer::ElementOptions(const TdgtObject& Element, const TdgtDCOptions& Base) const {
  TdgtDCOptions Options = Base;
  const TdgtBrushAttrib* Brush = BrushOf(Element);
  if (Brush) {  // filled shapes take the layer's outline from its region style
    Options.PenWidth = FState.FillStyle.LineSize;
    Options.LineStyle = FState.FillStyle.LineStyle;
    Options.PenColor = FState.FillStyle.LineColor;
  }
  if (FState.ByLayer || !Element.HasStyle) return Options;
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

// ---- building outlines --------------------------------------------------------

TBuildingOutlineRenderer::TBuildingOutlineRenderer(TElementDrawState State, std::vector<TBuildColorRec> Classes)
    : TElementLayerRenderer(std::move(State)), FClasses(std::move(Classes)) {}

// A building is filled in its class's colour, black when no class holds its
// height, whatever fill the outline file gave it; one without a height (0 or
// void) keeps only its outline, as the building grid leaves such cells
// undrawn.
TdgtDCOptions TBuildingOutlineRenderer::ElementOptions(const TdgtObject& Element, const TdgtDCOptions& Base) const {
  TdgtDCOptions Options = TElementLayerRenderer::ElementOptions(Element, Base);
  const int32_t Height = BuildingHeight(Element);
  if (Height == 0 || Height == -9999) {
    Options.FillPattern = ClearFillPattern;
    return Options;
  }
  const int Class = BuildingClassIndex(FClasses, Height);
  Options.FillColor = Class < 0 ? 0 : FClasses[size_t(Class)].Color;
  Options.FillPattern = 0;
  return Options;
}

// ---- labels ---------------------------------------------------------------------

TLabelRenderer::TLabelRenderer(TElementDrawState State, bool WithinRange, double MinScale, double MaxScale)
    : TElementLayerRenderer(std::move(State)), FWithinRange(WithinRange), FMinScale(MinScale), FMaxScale(MaxScale) {}

bool TLabelRenderer::DrawsAtScale(const TdgtViewPort& Viewport) const {
  return !FWithinRange || (Viewport.Scale() >= FMinScale && Viewport.Scale() <= FMaxScale);
}

void TLabelRenderer::PrepareCanvas(QPainter& Canvas) {
  FCanvasFont = Canvas.font();
  if (!State().ByLayer) return;
  const TTextStyleRec& Style = State().TextStyle;
  QFont Font(QString::fromStdString(FontNameText(Style.FontName)));
  Font.setPointSize(Style.FontSize > 0 ? Style.FontSize : 8);
  Font.setBold(Style.FontStyle & fsBold);
  Font.setItalic(Style.FontStyle & fsItalic);
  Font.setUnderline(Style.FontStyle & fsUnderline);
  Font.setStrikeOut(Style.FontStyle & fsStrikeOut);
  Canvas.setFont(Font);
}

void TLabelRenderer::PrepareElement(QPainter& Canvas, const TdgtObject& Element) {
  if (State().ByLayer) return;
  const TdgtFontAttrib* Own = Element.HasStyle ? FontOf(Element) : nullptr;
  QFont Font = FCanvasFont;
  if (Own && !Own->Name.empty()) Font.setFamily(QString::fromStdString(Own->Name));
  if (Own && Own->Size > 0) Font.setPointSize(Own->Size);
  if (Canvas.font() != Font) Canvas.setFont(Font);
}

// Labels go out on a transparent background, in the layer's text colour
// when it forces its style.
TdgtDCOptions TLabelRenderer::ElementOptions(const TdgtObject& Element, const TdgtDCOptions& Base) const {
  TdgtDCOptions Options = TElementLayerRenderer::ElementOptions(Element, Base);
  Options.BackMode = 0;
  if (FontOf(Element) && (State().ByLayer || !Element.HasStyle)) Options.PenColor = State().TextStyle.FontColor;
  return Options;
}
