/*
 * Implements the element map layers. TdgtElementLayer takes the map's extent, placement
 * parameters, contents cell and file name from its owner when that owner is a map. On each render
 * it snapshots its state into a TElementDrawState that the renderer draws from. The subclasses set
 * their layer code, and some override MakeRenderer to build a building-outline or label renderer
 * from the same state. The building layer also keeps its colour classes and rebuilds its legend
 * whenever they change.
 */
#include "display/MapElementLayers.h"

#include <utility>

#include "document/zirORIDataBase.h"
#include "maps/ElementMaps.h"
#include "options/DisplayColorTables.h"
#include "options/DisplayOptions.h"

ZEV_DEFINE_CLASS(TdgtElementLayer, TdgtLayerVector, TLayerClass, TLayerClass)
ZEV_DEFINE_CLASS(TdgtCosmeticLyr, TdgtElementLayer, TLayerClass, TLayerClassOf<TdgtCosmeticLyr>)
ZEV_DEFINE_CLASS(TdgtBuildVecLyr, TdgtElementLayer, TLayerClass, TLayerClassOf<TdgtBuildVecLyr>)
ZEV_DEFINE_CLASS(TdgtTexterLyr, TdgtElementLayer, TLayerClass, TLayerClassOf<TdgtTexterLyr>)
ZEV_DEFINE_CLASS(TdgtVectorLyr, TdgtElementLayer, TLayerClass, TLayerClassOf<TdgtVectorLyr>)

// ---- element layer ----------------------------------------------------------

TdgtElementLayer::TdgtElementLayer(TObject* owner) : TdgtLayerVector(owner) {
  // An owner that is not a map leaves the empty extent, a default placement and no contents cell.
  if (const auto* Map = dynamic_cast<const TdgtMap*>(owner)) {
    FMapExtent = Map->Extent();
    FPlacement = std::make_shared<TMapPlacement>(Map->CoordBlock().Params);
    FContents = Map->ContentsCell();
    SetCaption(Map->SourceFile().string());
  }
}

void TdgtElementLayer::SetByLayer(bool value) {
  // Returning on an unchanged value makes DoChange fire only on a real change.
  if (value == FByLayer) return;
  FByLayer = value;
  DoChange();
}

// Recomputed from the stored map extent through the placement for the current viewport.
void TdgtElementLayer::ComputeExtent() { SetExtent(FPlacement->ExtentIn(FMapExtent, Viewport())); }

std::unique_ptr<TLayerRenderer> TdgtElementLayer::DoCreateRenderer() {
  std::unique_ptr<TElementLayerRenderer> Renderer = MakeRenderer(DrawState());
  // The base renderer for the layer's own objects is attached only when there are objects, so a
  // layer without them hands over just the element renderer.
  if (!Objects.empty()) Renderer->SetOwnEntities(TdgtLayerAbstract::DoCreateRenderer());
  return Renderer;
}

std::unique_ptr<TElementLayerRenderer> TdgtElementLayer::MakeRenderer(TElementDrawState state) const {
  return std::make_unique<TElementLayerRenderer>(std::move(state));
}

// The cell is the map's: opening or closing the map changes what is seen.
TElementDrawState TdgtElementLayer::DrawState() const {
  TElementDrawState State;
  State.Caption = Caption();
  State.Cell = FContents;
  // Without a cell there are no contents; the serial is read only from element-map contents and is
  // otherwise left at its default.
  State.Contents = FContents ? FContents->Contents.get() : nullptr;
  if (const auto* Elements = dynamic_cast<const TElementMapContents*>(State.Contents))
    State.Serial = Elements->Serial();
  State.Placement = FPlacement;
  // Placement and placed elements are shared pointers, so the renderer works on the same objects
  // as the layer.
  State.Placed = FPlaced;
  State.LineStyle = LineStyle();
  State.FillStyle = FillStyle();
  State.TextStyle = TextStyle();
  State.ByLayer = FByLayer;
  // The handler is copied, so replacing OnProgress later does not reach a renderer already made.
  State.OnProgress = OnProgress;
  return State;
}

// ---- cosmetic layer -----------------------------------------------------------

TdgtCosmeticLyr::TdgtCosmeticLyr(TObject* owner) : TdgtElementLayer(owner) { SetLayerCode(ClassLayerType()); }

// ---- building vector layer ----------------------------------------------------

TdgtBuildVecLyr::TdgtBuildVecLyr(TObject* owner) : TdgtElementLayer(owner) {
  SetLayerCode(ClassLayerType());
  // A building-vector map owner supplies its classes; any other owner gets the default classes.
  if (const auto* Map = dynamic_cast<const TdgtBuildvecMap*>(owner))
    FBuildColors = Map->BuildColors;
  else
    FBuildColors = DefaultBuildColors();
  // Built at once, so the layer has a legend before any SetBuildColors call.
  BuildLegend();
}

void TdgtBuildVecLyr::SetBuildColors(const std::vector<TBuildColorRec>& classes) {
  // Comparing the whole lists keeps identical classes from rebuilding the legend or signalling a
  // change.
  if (classes == FBuildColors) return;
  FBuildColors = classes;
  BuildLegend();
  DoChange();
}

void TdgtBuildVecLyr::BuildLegend() {
  // Old legend groups are cleared first, so repeated builds do not stack titles.
  ClearLegends();
  TdgtBaseLegends& Legend = AddLegends(LegendTitle);
  for (const TBuildColorRec& Class : FBuildColors)
    Legend.AddLegend(BuildingClassLegendText(Class), Class.Color);  // the colour drawn
}

std::unique_ptr<TElementLayerRenderer> TdgtBuildVecLyr::MakeRenderer(TElementDrawState state) const {
  return std::make_unique<TBuildingOutlineRenderer>(std::move(state), FBuildColors);
}

// ---- text layer -----------------------------------------------------------------

TdgtTexterLyr::TdgtTexterLyr(TObject* owner) : TdgtElementLayer(owner) { SetLayerCode(ClassLayerType()); }

void TdgtTexterLyr::SetDisplayWithinRange(bool value) {
  if (value == FDisplayWithinRange) return;
  FDisplayWithinRange = value;
  DoChange();
}

std::unique_ptr<TElementLayerRenderer> TdgtTexterLyr::MakeRenderer(TElementDrawState state) const {
  // The scale range is read when the renderer is made, so each render uses the range current at
  // that moment.
  return std::make_unique<TLabelRenderer>(std::move(state), FDisplayWithinRange, MinScale(), MaxScale());
}

// ---- vector layer ---------------------------------------------------------------

TdgtVectorLyr::TdgtVectorLyr(TObject* owner) : TdgtElementLayer(owner) { SetLayerCode(ClassLayerType()); }

// ---- registration ---------------------------------------------------------------

void RegisterElementLayerKinds() {
  // Each kind is entered only when its code is still free in the registry.
  RegisterLayerIfFree<TdgtCosmeticLyr>();
  RegisterLayerIfFree<TdgtBuildVecLyr>();
  RegisterLayerIfFree<TdgtTexterLyr>();
  RegisterLayerIfFree<TdgtVectorLyr>();
}
