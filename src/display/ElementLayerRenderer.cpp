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
  explicit TOptionsGuard(TRenderContext& context) : FContext(context), FSaved(context.Options()) {}
  ~TOptionsGuard() { FContext.SetOptions(FSaved); }
  TOptionsGuard(const TOptionsGuard&) = delete;
  TOptionsGuard& operator=(const TOptionsGuard&) = delete;
  const TdgtDCOptions& Saved() const { return FSaved; }

private:
  TRenderContext& FContext;
  TdgtDCOptions FSaved;
};

// The pen and fill of elements that carry them.
const TdgtPenAttrib* PenOf(const TdgtObject& e) {
  switch (e.GetObjType()) {
    case otLine:
      return &static_cast<const TdgtLine&>(e).Pen;
    case otRectangle:
    case otRoundRect:
    case otEllipse:
      return &static_cast<const TdgtBoxElement&>(e).Pen;
    case otArc:
      return &static_cast<const TdgtArc&>(e).Pen;
    case otPolyLine:
      return &static_cast<const TdgtPolyLine&>(e).Pen;
    case otPolygon:
      return &static_cast<const TdgtPolygon&>(e).Pen;
    case otPLines:
    case otRegion:
      return &static_cast<const TdgtPartsElement&>(e).Pen;
    default:
      return nullptr;
  }
}

const TdgtBrushAttrib* BrushOf(const TdgtObject& e) {
  switch (e.GetObjType()) {
    case otRectangle:
    case otRoundRect:
    case otEllipse:
      return &static_cast<const TdgtBoxElement&>(e).Brush;
    case otArc: {
      const auto& Arc = static_cast<const TdgtArc&>(e);
      return Arc.Filled ? &Arc.Brush : nullptr;
    }
    case otPolyLine: {
      const auto& Line = static_cast<const TdgtPolyLine&>(e);
      return Line.Closed ? &Line.Brush : nullptr;
    }
    case otPolygon:
      return &static_cast<const TdgtPolygon&>(e).Brush;
    case otRegion:
      return &static_cast<const TdgtRegion&>(e).Brush;
    default:
      return nullptr;
  }
}

const TdgtFontAttrib* FontOf(const TdgtObject& e) {
  switch (e.GetObjType()) {
    case otText:
      return &static_cast<const TdgtText&>(e).Font;
    case otRectText:
      return &static_cast<const TdgtRectText&>(e).Font;
    default:
      return nullptr;
  }
}

}  // namespace

// ---- placed elements ---------------------------------------------------------

std::shared_ptr<const TPlacedElements::TElements> TPlacedElements::For(
    const TElementMapContents& map, const std::shared_ptr<const TCoordTransform>& transform) {
  const std::lock_guard<std::mutex> Lock(FLock);
  if (FElements && FTransform == transform && FSerial == map.Serial()) return FElements;
  const TdgtObject::TPointPlace Place = [&transform](TPoint3D& p) {
    TPoint2D Out;
    if (!transform->Forward(TPoint2D{p.X, p.Y}, Out)) return false;
    p.X = Out.X;
    p.Y = Out.Y;
    return true;
  };
  auto Elements = std::make_shared<TElements>();
  Elements->reserve(map.Count());
  for (size_t I = 0; I < map.Count(); ++I) Elements->push_back(map.Element(I)->PlacedCopy(Place));
  FSerial = map.Serial();
  FTransform = transform;
  FElements = std::move(Elements);
  return FElements;
}

// ---- element renderer -------------------------------------------------------

TElementLayerRenderer::TElementLayerRenderer(TElementDrawState state)
    : TLayerRenderer(state.Caption), FState(std::move(state)) {}

TElementLayerRenderer::~TElementLayerRenderer() = default;

void TElementLayerRenderer::Render(TdgtViewPort& viewport) {
  if (viewport.Scale() <= 0 || !DrawsAtScale(viewport)) return;
  if (const TMapContents* Contents = ContentsShown()) DrawElements(viewport, *Contents);
  if (FOwnEntities) FOwnEntities->Render(viewport);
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
TMapQuery TElementLayerRenderer::ViewQuery(TdgtViewPort& viewport, const TMapContents& contents,
                                           const TCoordTransform* transform) const {
  const double Margin = viewport.WorldOf(DrawReachPixels);
  const TRect2D& View = viewport.ViewRect();
  TMapQuery Query{{View.Left - Margin, View.Top + Margin, View.Right + Margin, View.Bottom - Margin}, viewport.Scale()};
  if (transform) {
    const TRect2D InMap = transform->InverseRect(Query.Rect);
    Query.Rect = InMap.Left <= InMap.Right ? InMap : contents.Extent();
    Query.Resolution = (Query.Rect.Right - Query.Rect.Left) / std::max(viewport.Width(), 1);
  }
  return Query;
}

// Shows the elements of a walk: Element Number of the map as Shown, or
// nothing without it.
class TElementLayerRenderer::TDrawer : public TMapAnswer {
public:
  TDrawer(TElementLayerRenderer& renderer, TdgtViewPort& viewport, QPainter& canvas, const TdgtDCOptions& base,
          size_t count)
      : FRenderer(renderer), FViewport(viewport), FCanvas(canvas), FBase(base), FCount(count) {}
  void Element(uint32_t number, const TdgtObject& shown) override { Show(number, &shown); }
  bool Stopped() const override { return CurrentRenderContext().Cancelled(); }
  void Show(uint32_t number, const TdgtObject* shown) {
    const auto& Progress = FRenderer.FState.OnProgress;
    if (FWalked++ % ProgressStep == 0 && Progress) Progress(static_cast<int>(uint64_t(number) * 100 / FCount));
    if (!shown) return;
    CurrentRenderContext().SetOptions(FRenderer.ElementOptions(*shown, FBase));
    FRenderer.PrepareElement(FCanvas, *shown);
    FViewport.DrawElement(*shown, vbDraw, &FCanvas);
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
void TElementLayerRenderer::DrawElements(TdgtViewPort& viewport, const TMapContents& contents) {
  TRenderContext& Context = CurrentRenderContext();
  if (Context.Cancelled() || viewport.DrawBuffer().isNull()) return;
  const auto* Loaded = dynamic_cast<const TElementMapContents*>(&contents);
  const std::shared_ptr<const TCoordTransform> Transform = FState.Placement->Into(viewport);
  const std::shared_ptr<const TPlacedElements::TElements> Placed =
      Loaded && Transform ? FState.Placed->For(*Loaded, Transform) : nullptr;
  const TMapQuery Query = ViewQuery(viewport, contents, Transform.get());
  QPainter Canvas(&viewport.DrawBuffer());
  PrepareCanvas(Canvas);
  const TOptionsGuard Guard(Context);
  TdgtDCOptions Base = LayerOptions();
  Base.Painter = &Canvas;
  TDrawer Drawer(*this, viewport, Canvas, Base, Loaded ? std::max<size_t>(Loaded->Count(), 1) : 1);
  if (!Placed) {
    contents.Query(Query, Drawer);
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

TdgtDCOptions TElementLayerRenderer::ElementOptions(const TdgtObject& element, const TdgtDCOptions& base) const {
  TdgtDCOptions Options = base;
  const TdgtBrushAttrib* Brush = BrushOf(element);
  if (Brush) {  // filled shapes take the layer's outline from its region style
    Options.PenWidth = FState.FillStyle.LineSize;
    Options.LineStyle = FState.FillStyle.LineStyle;
    Options.PenColor = FState.FillStyle.LineColor;
  }
  if (FState.ByLayer || !element.HasStyle) return Options;
  if (const TdgtPenAttrib* Pen = PenOf(element)) {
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
  if (const TdgtFontAttrib* Font = FontOf(element)) Options.PenColor = static_cast<uint32_t>(Font->ForeColor);
  return Options;
}

// ---- building outlines --------------------------------------------------------

TBuildingOutlineRenderer::TBuildingOutlineRenderer(TElementDrawState state, std::vector<TBuildColorRec> classes)
    : TElementLayerRenderer(std::move(state)), FClasses(std::move(classes)) {}

// A building is filled in its class's colour, black when no class holds its
// height, whatever fill the outline file gave it; one without a height (0 or
// void) keeps only its outline, as the building grid leaves such cells
// undrawn.
TdgtDCOptions TBuildingOutlineRenderer::ElementOptions(const TdgtObject& element, const TdgtDCOptions& base) const {
  TdgtDCOptions Options = TElementLayerRenderer::ElementOptions(element, base);
  const int32_t Height = BuildingHeight(element);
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

TLabelRenderer::TLabelRenderer(TElementDrawState state, bool withinRange, double minScale, double maxScale)
    : TElementLayerRenderer(std::move(state)), FWithinRange(withinRange), FMinScale(minScale), FMaxScale(maxScale) {}

bool TLabelRenderer::DrawsAtScale(const TdgtViewPort& viewport) const {
  return !FWithinRange || (viewport.Scale() >= FMinScale && viewport.Scale() <= FMaxScale);
}

void TLabelRenderer::PrepareCanvas(QPainter& canvas) {
  FCanvasFont = canvas.font();
  if (!State().ByLayer) return;
  const TTextStyleRec& Style = State().TextStyle;
  QFont Font(QString::fromStdString(FontNameText(Style.FontName)));
  Font.setPointSize(Style.FontSize > 0 ? Style.FontSize : 8);
  Font.setBold(Style.FontStyle & fsBold);
  Font.setItalic(Style.FontStyle & fsItalic);
  Font.setUnderline(Style.FontStyle & fsUnderline);
  Font.setStrikeOut(Style.FontStyle & fsStrikeOut);
  canvas.setFont(Font);
}

void TLabelRenderer::PrepareElement(QPainter& canvas, const TdgtObject& element) {
  if (State().ByLayer) return;
  const TdgtFontAttrib* Own = element.HasStyle ? FontOf(element) : nullptr;
  QFont Font = FCanvasFont;
  if (Own && !Own->Name.empty()) Font.setFamily(QString::fromStdString(Own->Name));
  if (Own && Own->Size > 0) Font.setPointSize(Own->Size);
  if (canvas.font() != Font) canvas.setFont(Font);
}

// Labels go out on a transparent background, in the layer's text colour
// when it forces its style.
TdgtDCOptions TLabelRenderer::ElementOptions(const TdgtObject& element, const TdgtDCOptions& base) const {
  TdgtDCOptions Options = TElementLayerRenderer::ElementOptions(element, base);
  Options.BackMode = 0;
  if (FontOf(element) && (State().ByLayer || !element.HasStyle)) Options.PenColor = State().TextStyle.FontColor;
  return Options;
}
