#include "overlay/geoOverlay.h"

#include <algorithm>
#include <vector>

#include "overlay/HostBoundary.h"
#include "windows/ApplicationHost.h"
#include "windows/frmOverlayWin.h"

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

}  // namespace

TgeoOverlay::TgeoOverlay() {
  EnsureApplication();
  FForm = std::make_unique<TfrmReportOverlay>();
  LiveOverlays().push_back(this);
}

TgeoOverlay::~TgeoOverlay() {
  FForm.reset();
  std::erase(LiveOverlays(), this);
  if (LiveOverlays().empty()) ReleaseOwnApplication();
}

bool TgeoOverlay::IsLive(const TVirtualOverlay* overlay) {
  const auto& live = LiveOverlays();
  return overlay && std::find(live.begin(), live.end(), overlay) != live.end();
}

// Layers, zooming, maps, themes, models and the legend reach the map
// control's subsystems; until a subsystem is present these calls have
// nothing to act on and succeed, as they do on an empty document.
int32_t TgeoOverlay::BeginLayerUpdate() { return Succeed(); }
int32_t TgeoOverlay::EndLayerUpdate() { return Succeed(); }
int32_t TgeoOverlay::ShowAllLayers() { return Succeed(); }
int32_t TgeoOverlay::ClearLayers() { return Succeed(); }
int32_t TgeoOverlay::ZoomToThemes() { return Succeed(); }
int32_t TgeoOverlay::ZoomToMaps() { return Succeed(); }
int32_t TgeoOverlay::ZoomToModels() { return Succeed(); }
int32_t TgeoOverlay::ZoomFull() { return Succeed(); }
int32_t TgeoOverlay::CloseMaps() { return Succeed(); }
int32_t TgeoOverlay::CloseThemes() { return Succeed(); }
int32_t TgeoOverlay::CloseModels() { return Succeed(); }
int32_t TgeoOverlay::ClearEventLegend() { return Succeed(); }

int32_t TgeoOverlay::ZoomToRect(const TRect2D* rect) {
  return GuardedCall([&] {
    Required(rect, "zoom rectangle");
    return Done;
  });
}

int32_t TgeoOverlay::ImportMapFile(const char* fileName) {
  return GuardedCall([&] {
    RequiredText(fileName, "map file name");
    return Done;
  });
}

int32_t TgeoOverlay::LoadMapFolder(const char* prefix) {
  return GuardedCall([&] {
    RequiredText(prefix, "map folder prefix");
    return Done;
  });
}

int32_t TgeoOverlay::AddTheme(int32_t, const char* fileName) {
  return GuardedCall([&] {
    RequiredName(fileName, "theme file name");
    return Done;
  });
}

int32_t TgeoOverlay::SetSize(int32_t width, int32_t height) {
  return GuardedCall([&] {
    FForm->SetSize(width, height);
    return Done;
  });
}

int32_t TgeoOverlay::SaveSnapshot(const char* fileName) {
  return GuardedCall([&] {
    FForm->SaveSnapshot(RequiredName(fileName, "picture file name"));
    return Done;
  });
}

int32_t TgeoOverlay::SetLegendOptions(const TOverlayLegendRec* options) {
  return GuardedCall([&] {
    FForm->SetLegendOptions(Required(options, "legend options"));
    return Done;
  });
}

int32_t TgeoOverlay::ShowLegend(int32_t) {
  // Succeeds with 0: hosts were built against this result.
  Succeed();
  return 0;
}

int32_t TgeoOverlay::SetTitle(const char* text, const TOverlayPoint* position, const TOverlayFontRec* font) {
  return GuardedCall([&] {
    FForm->SetTitle(RequiredText(text, "title text"), Required(position, "title position"),
                    Required(font, "title font"));
    return Done;
  });
}

int32_t TgeoOverlay::ClearTitle() {
  return GuardedCall([&] {
    FForm->ClearTitle();
    return Done;
  });
}

// The reserved slots keep the table's shape; they take their arguments and
// do nothing.
int32_t TgeoOverlay::Reserved15(int32_t, int32_t, int32_t) { return Succeed(); }
int32_t TgeoOverlay::Reserved17() { return Succeed(); }
int32_t TgeoOverlay::Reserved18() { return Succeed(); }
int32_t TgeoOverlay::Reserved21(int32_t, int32_t, int32_t) { return Succeed(); }
