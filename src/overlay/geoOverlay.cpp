#include "overlay/geoOverlay.h"

#include <algorithm>
#include <vector>

#include <cstring>

#include "core/Exceptions.h"
#include "core/FontRecord.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/WinColor.h"
#include "display/LayerNodeUnit.h"
#include "display/MapControlPanels.h"
#include "display/MapView.h"
#include "document/GeoSetManager.h"
#include "document/zirORIDataBase.h"
#include "geometry/Geometry2D.h"
#include "import/SilentImport.h"
#include "maps/GeoMap.h"
#include "maps/MapManager.h"
#include "models/ModelManager.h"
#include "overlay/ApplicationHost.h"
#include "overlay/HostBoundary.h"
#include "overlay/ModelsZoom.h"
#include "projection/CoordSysLibrary.h"
#include "themes/ThemeGroup.h"
#include "themes/ThemeManager.h"

namespace {

std::vector<const TVirtualOverlay*>& LiveOverlays() {
  static std::vector<const TVirtualOverlay*> overlays;
  return overlays;
}

constexpr int32_t Done = 1;

// A call with nothing to act on yet: it succeeds like any other.
int32_t Succeed() {
  return GuardedCall([] { return Done; });
}

// Runs `show`; a failure becomes a line naming `what` and the reason.
template <class Show>
void TryToShow(const std::string& what, std::vector<std::string>& failures, Show&& show) {
  try {
    show();
  } catch (const std::exception& e) {
    failures.push_back(what + " was not shown: " + e.what());
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

TOverlayFontRec DefaultTitleFont() {
  TOverlayFontRec font{};
  std::memcpy(font.Name, "Courier New", std::strlen("Courier New"));
  font.Color = clBlack;
  font.Size = 9;
  font.Style = 0;
  return font;
}

constexpr int DefaultWidth = 640;
constexpr int DefaultHeight = 400;

}  // namespace

TgeoOverlay::TgeoOverlay() {
  EnsureApplication();
  FView = std::make_unique<TMapView>();
  FGeoSet = NewItem<TdgtGeoSet>(nullptr);
  TCoordSys coordSys;
  FillDefaultCoordSys(coordSys);
  FGeoSet->NewGeoSet(coordSys);
  FGeoSet->AttachMapControl(*FView);
  FComposer.SetTitle("Overlay Created By Tavrel", {100, 50}, DefaultTitleFont());
  SetSize(DefaultWidth, DefaultHeight);
  LiveOverlays().push_back(this);
}

// The geo set closes while the view still listens, so the layers go before
// the maps they show.
TgeoOverlay::~TgeoOverlay() {
  FGeoSet->CloseGeoSet(false);
  FGeoSet->DetachMapControl(*FView);
  FGeoSet.reset();
  FView.reset();
  std::erase(LiveOverlays(), this);
  if (LiveOverlays().empty()) ReleaseOwnApplication();
}

QImage TgeoOverlay::RenderSnapshot() const { return FComposer.RenderSnapshot(*FView); }

bool TgeoOverlay::IsLive(const TVirtualOverlay* overlay) {
  const auto& live = LiveOverlays();
  return overlay && std::find(live.begin(), live.end(), overlay) != live.end();
}

void TgeoOverlay::ThemeFieldsLoaded() {
  for (const TVirtualOverlay* overlay : LiveOverlays())
    static_cast<const TgeoOverlay*>(overlay)->ThemeManager().TakeSourceFields();
}

int32_t TgeoOverlay::ClearEventLegend() {
  return GuardedCall([&] {
    FView->Legend().Manager.ClearEvents();
    FView->LegendChanged();
    return Done;
  });
}

template <class TManager>
TManager& TgeoOverlay::Manager(const char* what) const {
  auto* manager = dynamic_cast<TManager*>(FGeoSet->ManagerByCode(TManager::Code));
  if (!manager) throw EDPSException(std::string("The overlay's geo set has no ") + what);
  return *manager;
}

TdgtMapManager& TgeoOverlay::MapManager() const { return Manager<TdgtMapManager>("map manager"); }
TdgtThemeManager& TgeoOverlay::ThemeManager() const { return Manager<TdgtThemeManager>("theme manager"); }
TdgtModelManager& TgeoOverlay::ModelManager() const { return Manager<TdgtModelManager>("model manager"); }

int32_t TgeoOverlay::OnView(void (TMapView::*command)()) {
  return GuardedCall([&] {
    ((*FView).*command)();
    return Done;
  });
}

int32_t TgeoOverlay::BeginLayerUpdate() {
  return GuardedCall([&] {
    FView->LayerManager().BeginUpdate();
    return Done;
  });
}

// A close without an open bracket has nothing to close.
int32_t TgeoOverlay::EndLayerUpdate() {
  return GuardedCall([&] {
    TdgtLayerManagerNode& layers = FView->LayerManager();
    if (layers.UpdateCount() > 0) layers.EndUpdate();
    return Done;
  });
}

// Maps and themes already shown are not added twice; the models of every
// model list go into their models layers. Each map, theme and the models are
// shown on their own, so one that fails hides none of the others; the call
// then fails with one line per item that was not shown. Closing the bracket
// makes the map control take the union of the extents as its full extent.
int32_t TgeoOverlay::ShowAllLayers() {
  return GuardedCall([&] {
    TdgtLayerManagerNode& layers = FView->LayerManager();
    std::vector<std::string> failures;
    {
      TNodeUpdateGuard bracket(layers);
      ShowMaps(layers, failures);
      ShowThemes(layers, failures);
      TryToShow("The models", failures, [&] { ModelManager().ShowModels(layers); });
    }
    if (!failures.empty()) throw Exception(JoinLines(failures));
    return Done;
  });
}

void TgeoOverlay::ShowMaps(TdgtLayerManagerNode& layers, std::vector<std::string>& failures) const {
  TdgtMapManager& maps = MapManager();
  for (int g = 0; g < maps.GroupCount(); ++g)
    for (int m = 0; m < maps.Group(g).Count(); ++m) {
      TdgtMap& map = maps.Group(g).Map(m);
      const std::string what = "The map \"" + map.ShownCaption() + "\"";
      TryToShow(what, failures, [&] {
        if (!layers.AddMapLayer(map))
          failures.push_back(what + " was not shown: its coordinate system cannot be shown with the maps on view");
      });
    }
}

void TgeoOverlay::ShowThemes(TdgtLayerManagerNode& layers, std::vector<std::string>& failures) const {
  TdgtThemeManager& themes = ThemeManager();
  for (int g = 0; g < themes.GroupCount(); ++g)
    for (int t = 0; t < themes.Group(g).Count(); ++t) {
      TdgtTheme& theme = themes.Group(g).Theme(t);
      if (theme.IsDeleted()) continue;
      TryToShow("The theme \"" + theme.GetName() + "\"", failures, [&] { layers.AddThemeLayer(theme); });
    }
}

int32_t TgeoOverlay::ClearLayers() {
  return GuardedCall([&] {
    FView->LayerManager().RemoveAllLayers();
    return Done;
  });
}

int32_t TgeoOverlay::ZoomToThemes() { return OnView(&TMapView::ZoomToThemes); }
int32_t TgeoOverlay::ZoomToMaps() { return OnView(&TMapView::ZoomToMaps); }
// Room is left around the models for their symbols, inside the frame of
// the snapshots.
int32_t TgeoOverlay::ZoomToModels() {
  return GuardedCall([&] {
    FView->ZoomToRect(ModelsZoomRect(FView->LayerManager(), FView->Viewport(), TReportComposer::FrameWidth));
    return Done;
  });
}
int32_t TgeoOverlay::ZoomFull() { return OnView(&TMapView::ZoomFull); }

int32_t TgeoOverlay::CloseMaps() {
  return GuardedCall([&] {
    FView->LayerManager().RemoveAllLayers();
    MapManager().RemoveAllMaps();
    return Done;
  });
}

int32_t TgeoOverlay::CloseThemes() {
  return GuardedCall([&] {
    FView->LayerManager().RemoveAllLayers();
    ThemeManager().RemoveAllThemes();
    return Done;
  });
}

// The host's model lists keep their objects; only the library's models go.
int32_t TgeoOverlay::CloseModels() {
  return GuardedCall([&] {
    FView->LayerManager().RemoveAllLayers();
    ModelManager().RemoveAllModels();
    return Done;
  });
}

// An invalid rectangle is ignored, as the map control does.
int32_t TgeoOverlay::ZoomToRect(const TRect2D* rect) {
  return GuardedCall([&] {
    FView->ZoomToRect(Required(rect, "zoom rectangle"));
    return Done;
  });
}

// Only the import extensions are imported; any other name does nothing. A
// failed import says why and leaves the document as it was.
int32_t TgeoOverlay::ImportMapFile(const char* fileName) {
  return GuardedCall([&] {
    ImportMapFileSilently(*FGeoSet, RequiredText(fileName, "map file name"));
    return Done;
  });
}

// A prefix that matches no map folder, or whose folders add no map (every
// one already loaded), fails with a message naming it and changes nothing.
int32_t TgeoOverlay::LoadMapFolder(const char* prefix) {
  return GuardedCall([&] {
    MapManager().LoadMapFolder(RequiredText(prefix, "map folder prefix"));
    return Done;
  });
}

// A code without a theme group, a name the group already holds, or an empty
// name adds nothing. A file that cannot be read is refused at once, so the
// host learns of it here rather than from a theme that draws nothing.
int32_t TgeoOverlay::AddTheme(int32_t typeCode, const char* fileName) {
  return GuardedCall([&] {
    const std::string name = RequiredText(fileName, "theme file name");
    if (name.empty()) return Done;
    TdgtThemeManager& themes = ThemeManager();
    const TdgtThemes* group = themes.FindGroup(typeCode);
    if (!group || group->IndexOfName(name) >= 0) return Done;
    try {
      TFileStream readable(name, TFileMode::OpenRead);
    } catch (const std::exception& e) {
      throw Exception(std::string("The theme was not added: ") + e.what());
    }
    themes.AddTheme(typeCode, name);
    return Done;
  });
}

// The size of the overlay's window: the picture is its map area, which the
// map control's rulers and status bar leave.
int32_t TgeoOverlay::SetSize(int32_t width, int32_t height) {
  return GuardedCall([&] {
    if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide)
      throw EInvalidArgument(
          Format("Invalid picture size %d x %d (each side must be 1 to %d pixels)", {width, height, MaxPictureSide}));
    FView->SetPictureSize(TMapControlPanels().MapArea(QRect(0, 0, width, height)).size());
    return Done;
  });
}

int32_t TgeoOverlay::SaveSnapshot(const char* fileName) {
  return GuardedCall([&] {
    FComposer.SaveSnapshot(*FView, RequiredName(fileName, "picture file name"));
    return Done;
  });
}


int32_t TgeoOverlay::SetLegendOptions(const TOverlayLegendRec* options) {
  return GuardedCall([&] {
    ApplyLegendOptions(Required(options, "legend options"));
    return Done;
  });
}

// Always 0: hosts were built against this result.
int32_t TgeoOverlay::ShowLegend(int32_t visible) {
  GuardedCall([&] {
    FView->Legend().Visible = visible != 0;
    return Done;
  });
  return 0;
}

int32_t TgeoOverlay::SetTitle(const char* text, const TOverlayPoint* position, const TOverlayFontRec* font) {
  return GuardedCall([&] {
    FComposer.SetTitle(RequiredText(text, "title text"), Required(position, "title position"),
                       Required(font, "title font"));
    return Done;
  });
}

int32_t TgeoOverlay::ClearTitle() {
  return GuardedCall([&] {
    FComposer.ClearTitle();
    return Done;
  });
}

void TgeoOverlay::ApplyLegendOptions(const TOverlayLegendRec& options) {
  TdgtLegendOption option;
  option.Caption = options.Caption ? options.Caption : "";
  option.FrameColor = options.FrameColor;
  // The legend keeps its own font size: the record's size is not used.
  option.Font = FontFromRecord(options.Font);
  option.Font.setPointSize(QFont().pointSize());
  option.FontColor = options.Font.Color;
  option.Color = options.Color;
  option.ParentBackground = options.ParentBackground != 0;
  FView->Legend().Look.ApplyOptions(option);
  FView->LegendChanged();
}

// The reserved slots keep the table's shape; they take their arguments and
// do nothing.
int32_t TgeoOverlay::Reserved15(int32_t, int32_t, int32_t) { return Succeed(); }
int32_t TgeoOverlay::Reserved17() { return Succeed(); }
int32_t TgeoOverlay::Reserved18() { return Succeed(); }
int32_t TgeoOverlay::Reserved21(int32_t, int32_t, int32_t) { return Succeed(); }
