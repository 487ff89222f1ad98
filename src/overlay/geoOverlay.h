#pragma once
// The overlay the host holds: a document (geo set), one map view showing it
// and a report composer that turns the view into picture files. Its table of
// 26 operations acts on them; every operation is guarded: failures return 0.
// Nothing here makes a widget, so a host with a QGuiApplication suffices.
#include <zevAveveve.h>

#include <QImage>
#include <QSize>
#include <memory>
#include <string>
#include <vector>

#include "overlay/ReportComposer.h"

class TdgtGeoSet;
class TdgtLayerManagerNode;
class TdgtMapManager;
class TdgtModelManager;
class TdgtThemeManager;
class TMapView;

class TgeoOverlay final : public TVirtualOverlay {
public:
  static constexpr int MaxPictureSide = 16384;

  TgeoOverlay();
  ~TgeoOverlay();

  // The document the overlay shows: a new geo set with the default
  // coordinate system, closed without a question when the overlay goes.
  TdgtGeoSet& GeoSet() const { return *FGeoSet; }
  TMapView& View() const { return *FView; }
  const TReportComposer& Composer() const { return FComposer; }
  // The snapshot as SaveSnapshot writes it.
  QImage RenderSnapshot() const;

  // Overlays handed to the host, so that a stray pointer is refused.
  static bool IsLive(const TVirtualOverlay* overlay);
  // The host loaded new theme fields: every live overlay's geo set takes
  // them, so that themes added from now on are drawn with them.
  static void ThemeFieldsLoaded();

  int32_t BeginLayerUpdate() override;
  int32_t EndLayerUpdate() override;
  int32_t ShowAllLayers() override;
  int32_t ClearLayers() override;
  int32_t SetSize(int32_t width, int32_t height) override;
  int32_t SaveSnapshot(const char* fileName) override;
  int32_t ZoomToThemes() override;
  int32_t ZoomToMaps() override;
  int32_t ZoomToModels() override;
  int32_t ZoomFull() override;
  int32_t ZoomToRect(const TRect2D* rect) override;
  int32_t ImportMapFile(const char* fileName) override;
  int32_t LoadMapFolder(const char* prefix) override;
  int32_t CloseMaps() override;
  int32_t AddTheme(int32_t typeCode, const char* fileName) override;
  int32_t Reserved15(int32_t a, int32_t b, int32_t c) override;
  int32_t CloseThemes() override;
  int32_t Reserved17() override;
  int32_t Reserved18() override;
  int32_t CloseModels() override;
  int32_t SetLegendOptions(const TOverlayLegendRec* options) override;
  int32_t Reserved21(int32_t a, int32_t b, int32_t c) override;
  int32_t ClearEventLegend() override;
  int32_t ShowLegend(int32_t visible) override;
  int32_t SetTitle(const char* text, const TOverlayPoint* position, const TOverlayFontRec* font) override;
  int32_t ClearTitle() override;

private:
  template <class TManager>
  TManager& Manager(const char* what) const;
  TdgtMapManager& MapManager() const;
  TdgtThemeManager& ThemeManager() const;
  TdgtModelManager& ModelManager() const;
  // Show every map or theme not shown yet; each one that fails adds a line.
  void ShowMaps(TdgtLayerManagerNode& layers, std::vector<std::string>& failures) const;
  void ShowThemes(TdgtLayerManagerNode& layers, std::vector<std::string>& failures) const;
  // Runs a view command as a guarded call.
  int32_t OnView(void (TMapView::*command)());
  void ApplyLegendOptions(const TOverlayLegendRec& options);

  std::unique_ptr<TMapView> FView;
  std::unique_ptr<TdgtGeoSet> FGeoSet;
  TReportComposer FComposer;
};
