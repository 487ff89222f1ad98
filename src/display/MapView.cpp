#include "display/MapView.h"

#include <QPainter>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include "core/AppLog.h"
#include "core/UserInterface.h"
#include "display/LayerBase.h"
#include "display/MapRenderJob.h"
#include "display/ViewPortUnit.h"
#include "maps/GeoMap.h"
#include "maps/MapGroup.h"
#include "options/DisplayOptions.h"
#include "projection/CoordTransform.h"
#include "projection/Projection.h"

namespace {
constexpr int DefaultWidth = 400;
constexpr int DefaultHeight = 300;

// A legend that cannot follow a layer change must not stop the change.
void GuardLegendUpdate(const std::function<void()>& update) {
  try {
    update();
  } catch (const std::exception& error) {
    WriteLog(std::string("Updating the legend: ") + error.what());
  }
}
}  // namespace

TMapView::TMapView()
    : FViewport(std::make_unique<TdgtViewPort>()), FLayerManager(std::make_unique<TdgtLayerManagerNode>()) {
  FLayerManager->SetViewport(FViewport.get());
  FLayerManager->SetViewPolicy(this);
  FLayerManager->SetOnChange([this](TdgtVTNode&, intptr_t) { LayersChanged(); });
  FViewport->OnChange = [this](TdgtViewPort&, bool hasExtent) { ViewChanged(hasExtent); };
  FViewport->OnInvalidate = [this] { Invalidate(); };
  FViewport->SetViewRect(TRect2D{0, DefaultHeight, DefaultWidth, 0});
  SetPictureSize(QSize(DefaultWidth, DefaultHeight));
  WireLegend();
  // The view takes the building classes of the options when it is made and
  // keeps them: two views may colour buildings differently.
  if (const std::vector<TBuildColorRec>* Classes = GlobalBuildColors()) FLayerManager->SetBuildColors(*Classes);
}

// Layers go before the viewport they draw through; the legend refers to
// layers, so it forgets them first.
TMapView::~TMapView() {
  FLayerManager->OnLayerRemoving = nullptr;
  FLayerManager->LayerChangeHandler = nullptr;
  FLegend.Manager.Clear();
  FViewport->OnChange = nullptr;
  FViewport->OnInvalidate = nullptr;
  FLayerManager.reset();
}

// Theme layers enter the legend when added and leave it before they go; a
// theme layer that changes (its fields, its visibility) has its legend
// entries rebuilt, so a layer that rebuilt its field tables only raises its
// node's change.
void TMapView::WireLegend() {
  FLayerManager->OnLayerAdded = [this](TdgtLayerManagerNode&, TdgtLayerAbstract& layer) {
    GuardLegendUpdate([&] { AddLayerLegend(this, layer, true); });
  };
  FLayerManager->OnLayerRemoving = [this](TdgtLayerManagerNode&, TdgtLayerAbstract& layer) {
    GuardLegendUpdate([&] { RemoveLayerLegend(this, layer, true); });
  };
  TdgtLayerManagerNode* manager = FLayerManager.get();
  manager->LayerChangeHandler = [this, manager](TdgtVTNode& node, intptr_t argument) {
    if (auto* layer = dynamic_cast<TdgtLayerAbstract*>(&node))
      GuardLegendUpdate([&] { RefreshLayerLegend(this, *layer, true); });
    manager->DoChange(argument);
  };
}

void TMapView::LegendChanged() {
  if (OnLegendChanged) OnLegendChanged();
}

void TMapView::Invalidate() {
  if (OnInvalidate) OnInvalidate();
}

void TMapView::SetPictureSize(QSize size) {
  FViewport->SetWidth(std::max(size.width(), 0));
  FViewport->SetHeight(std::max(size.height(), 0));
  Invalidate();
}

QSize TMapView::PictureSize() const { return QSize(FViewport->Width(), FViewport->Height()); }

// --- Pictures ----------------------------------------------------------------------

void TMapView::RedrawLayers(bool force) {
  if (!FViewport->HasExtent()) return;
  if (force || FViewport->NeedsFlip()) {
    TMapRenderJob job(TMapSettings::FromView(*FViewport, *FLayerManager));
    job.RenderInto(*FViewport);
    FRenderWarnings = job.Warnings();
    FViewport->Flip();
    FViewport->SetNeedsFlip(false);
  } else {
    FViewport->Flip();
  }
}

QImage TMapView::RenderPicture() {
  TMapSettings settings = TMapSettings::FromView(*FViewport, *FLayerManager);
  settings.DotsPerInch = DotsPerInch;
  if (!FViewport->HasExtent()) settings.Layers.clear();
  TMapRenderJob job(std::move(settings));
  QImage picture = job.Render();
  FRenderWarnings = job.Warnings();
  if (FLegend.Visible && !picture.isNull()) {
    QPainter painter(&picture);
    PaintLegend(painter);
  }
  return picture;
}

// A legend picture that cannot be loaded ends the legend's painting; the
// map picture still comes, with the reason among the render warnings.
void TMapView::PaintLegend(QPainter& painter) {
  try {
    ::PaintLegend(painter, FLegend.Bounds, FLegend.Look, FLegend.Manager);
  } catch (const std::exception& error) {
    const std::string warning = std::string("Painting the legend: ") + error.what();
    WriteLog(warning);
    AddWarning(warning);
  }
}

void TMapView::AddWarning(const std::string& warning) {
  if (std::find(FRenderWarnings.begin(), FRenderWarnings.end(), warning) == FRenderWarnings.end())
    FRenderWarnings.push_back(warning);
}

// The layers are drawn when the picture is next asked for, so a run of view
// changes (showing the maps, then zooming to them) draws once.
void TMapView::ViewChanged(bool hasExtent) {
  if (!hasExtent) return;
  FViewport->SetNeedsFlip(true);
  Invalidate();
}

void TMapView::LayersChanged() {
  const TRect2D all = FLayerManager->AllExtent();
  if (ValidRectangle(all)) {
    FViewport->SetFullExtent(all);
    FViewport->SetNeedsFlip(true);
  } else {
    FViewport->SetLayersDirty(true);
  }
  Invalidate();
}

// --- View commands -------------------------------------------------------------------

void TMapView::ZoomIn(const QPoint& p1, const QPoint& p2) {
  FViewport->ZoomIn(p1, p2);
  Invalidate();
}

void TMapView::ZoomOut(const QPoint& p) {
  FViewport->ZoomOut(p);
  Invalidate();
}

void TMapView::Pan(const QPoint& p1, const QPoint& p2) {
  FViewport->Pan(p2.x() - p1.x(), p2.y() - p1.y());
  Invalidate();
}

// In world units, so a far rectangle at a deep zoom cannot overflow device
// coordinates on its way.
void TMapView::ZoomToRect(const TRect2D& r) {
  if (!ValidRectangle(r)) return;
  ZoomToExtent(r);
}

void TMapView::ZoomFull() {
  FViewport->ZoomFull();
  Invalidate();
}

void TMapView::ZoomToMaps() { ZoomToExtent(FLayerManager->MapsExtent()); }
void TMapView::ZoomToModels() { ZoomToExtent(FLayerManager->ModelsExtent()); }
void TMapView::ZoomToThemes() { ZoomToExtent(FLayerManager->ThemesExtent()); }

void TMapView::ZoomToExtent(const TRect2D& extent) {
  if (!ValidRectangle(extent)) return;
  TRect2D ordered;
  ValidateRectangle(extent, ordered);
  FViewport->ZoomToRect(ordered);
  Invalidate();
}

void TMapView::CenterFull() {
  const TRect2D& full = FViewport->FullExtent();
  if (!ValidRectangle(full)) return;
  FViewport->CenterOn(TPoint2D{(full.Left + full.Right) / 2, (full.Top + full.Bottom) / 2});
  Invalidate();
}

void TMapView::SetScale(double s) {
  FViewport->SetScale(s);
  Invalidate();
}

// --- Coordinate systems of the maps shown ----------------------------------------------

void TMapView::AdoptSystemOf(const TdgtMap& map) {
  TCoordSys system;
  system.Params = map.CoordBlock().Params;
  FViewport->Projection().SetCoordSys(system);
}

// The view rectangle in the map's system; EmptyRect2D when it has no place
// there.
TRect2D TMapView::ConvertViewTo(const TdgtMap& map) const {
  TCoordSys system;
  system.Params = map.CoordBlock().Params;
  try {
    return TCoordTransform(FViewport->Projection().CoordSys(), system).ForwardRect(FViewport->ViewRect());
  } catch (const EProjectionError& error) {
    WriteLog(std::string("Converting the view: ") + error.what());
    return EmptyRect2D;
  }
}

// The first map sets the view's system. A map of an earth system beside maps
// of another is shown through a transformation; with only themes and models
// on view, the view takes the new system and they follow it. Only a map that
// cannot be related to the view's system (a plane beside an earth system)
// asks whether to start over in its system.
bool TMapView::AcceptMap(const TdgtMap& map, TMapAdoption& adoption) {
  adoption = TMapAdoption{};
  TdgtLayerManagerNode& layers = *FLayerManager;
  if (layers.IsEmpty()) {
    AdoptSystemOf(map);
    adoption.Adopted = true;
    return true;
  }
  const TSystemRelation relation = RelateCoordSystems(map.CoordBlock().Params, FViewport->Projection().CoordSys());
  if (relation == TSystemRelation::Same) return true;
  if (relation == TSystemRelation::Transformable) {
    if (layers.HasMapLayers()) return true;
    adoption.ShowRect = ConvertViewTo(map);
    AdoptSystemOf(map);
    layers.ResetLayers();
    adoption.Adopted = true;
    return true;
  }
  if (!AskConfirm(QuestionCloseMaps)) return false;
  layers.RemoveAllLayers();
  AdoptSystemOf(map);
  adoption.Adopted = true;
  return true;
}

// After the view took a map's system: the rectangle to show, or all layers.
void TMapView::MapShown(const TMapAdoption& adoption) {
  const TdgtLayerManagerNode& layers = *FLayerManager;
  const TRect2D show = IsSameRectangle(adoption.ShowRect, EmptyRect2D, 0) ? layers.AllExtent() : adoption.ShowRect;
  if (!ValidRectangle(show)) return;
  FViewport->SetFullExtent(layers.AllExtent());
  FViewport->ZoomToRect(show);
}

// --- Geo set messages ---------------------------------------------------------------

void TMapView::GeoSetClosing(TdgtGeoSet&) { FLayerManager->RemoveAllLayers(); }

void TMapView::GeoSetRedraw(TdgtGeoSet&, uint32_t) {
  RedrawLayers(true);
  Invalidate();
}

void TMapView::ThemeFieldsChanged(TdgtGeoSet&) {
  if (const TdgtLayerGroupNode* group = FLayerManager->GroupOf(ThemeVectorLayerType))
    for (int i = 0; i < group->LayerCount(); ++i) group->Layer(i).BuildLegend();
  FLayerManager->DoChange();
  RedrawLayers(true);
  Invalidate();
}

// The record's layer brings a record off the view into it by centring on it.
// The action on two integers (1036) names no operation of the layers; it is
// ignored.
void TMapView::ThemeRecord(TdgtGeoSet&, uint32_t message, const TThemeRecordMessage& record) {
  const TdgtLayerGroupNode* group = FLayerManager->GroupOf(ThemeVectorLayerType);
  TdgtLayerAbstract* layer = group ? group->FindLayer(record.LayerCaption) : nullptr;
  if (!layer) return;
  if (message == gmSelectThemeRecord) {
    layer->SelectRecordAt(
        *FViewport, record.Value1,
        [this](const TPoint2D& world) {
          FViewport->CenterOn(world);
          RedrawLayers(true);
          Invalidate();
        },
        true);
  } else if (message == gmMoveToThemeRecord) {
    layer->MoveToRecord(*FViewport, record.Value1);
  }
  Invalidate();
}

void TMapView::GeoSetItemRemoved(TdgtGeoSet&, TTVNodeItem& item) {
  TNodeUpdateGuard bracket(*FLayerManager);
  if (auto* map = dynamic_cast<TdgtMap*>(&item)) {
    FLayerManager->RemoveMapLayer(*map);
  } else if (auto* group = dynamic_cast<TdgtMaps*>(&item)) {
    for (int i = 0; i < group->Count(); ++i) FLayerManager->RemoveMapLayer(group->Map(i));
  } else {
    // Themes and models live above this unit: the layer manager finds their
    // layers by the item itself.
    FLayerManager->RemoveThemeLayer(item);
    FLayerManager->RemoveModel(item);
  }
}

void TMapView::ApplyCoordSys(TdgtGeoSet&, const TCoordSys& coordSys) {
  FViewport->Projection().SetCoordSys(coordSys);
  FLayerManager->ComputeExtents();
  const TRect2D all = FLayerManager->AllExtent();
  if (ValidRectangle(all)) FViewport->SetFullExtent(all);
  RedrawLayers(true);
  Invalidate();
}

// --- A view's legend -------------------------------------------------------------------

void AddLayerLegend(TMapView* view, TdgtLayerAbstract& layer, bool repaint) {
  if (!view) return;
  view->Legend().Manager.AddLayer(layer);
  if (repaint) view->LegendChanged();
}

void RemoveLayerLegend(TMapView* view, TdgtLayerAbstract& layer, bool repaint) {
  if (!view) return;
  view->Legend().Manager.RemoveLayer(layer);
  if (repaint) view->LegendChanged();
}

void RefreshLayerLegend(TMapView* view, const TdgtLayerAbstract& layer, bool repaint) {
  if (!view) return;
  view->Legend().Manager.RefreshLayer(layer);
  if (repaint) view->LegendChanged();
}

void MoveLayerLegend(TMapView* view, const TdgtLayerAbstract& layer, int newIndex) {
  if (!view) return;
  view->Legend().Manager.MoveLayer(layer, newIndex);
  view->LegendChanged();
}

int IndexOfLayerLegend(TMapView*, const TdgtLayerAbstract&) { return -1; }

bool IsLayerLegendVisible(TMapView* view, const TdgtLayerAbstract& layer) {
  if (!view) return false;
  const TThemeLegend* legend = view->Legend().Manager.LegendOf(layer);
  return legend && legend->Shown();
}
