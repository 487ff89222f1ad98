#pragma once
// The overlay the host holds: its table of 26 operations forwards to the
// hidden report window. Every operation is guarded: failures return 0.
#include <zevAveveve.h>

#include <memory>
#include <string>
#include <vector>

class QImage;
class TdgtLayerManagerNode;
class TdgtMapManager;
class TdgtModelManager;
class TdgtThemeManager;
class TzirORI;
class TfrmReportOverlay;

class TgeoOverlay final : public TVirtualOverlay {
public:
  TgeoOverlay();
  ~TgeoOverlay();

  TfrmReportOverlay& Form() { return *FForm; }

  // Overlays handed to the host, so that a stray pointer is refused.
  static bool IsLive(const TVirtualOverlay* overlay);
  // The host loaded new theme fields: every live overlay's geo set takes
  // them, so that themes added from now on are drawn with them.
  static void ThemeFieldsLoaded();
  // The snapshot picture in memory, as SaveSnapshot writes it.
  QImage RenderPicture();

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
  // Runs a view command of the map control as a guarded call.
  int32_t OnMapControl(void (TzirORI::*command)());

  std::unique_ptr<TfrmReportOverlay> FForm;
};
