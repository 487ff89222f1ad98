#pragma once
// One overlay of the library as Python holds it: made by CreateOverlay,
// freed by FreeOverlay when Python closes it or lets it go. Each operation
// that returns 0 raises TZevError with the library's reason.
#include <pybind11/numpy.h>
#include <zevAveveve.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PointThemeReader.h"
#include "SiteSlots.h"

struct TZevError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Raises the library's last error text when a call returned 0.
void Check(int32_t result);

class TPyOverlay {
public:
  explicit TPyOverlay(int32_t maxSites);
  ~TPyOverlay() { Close(); }
  TPyOverlay(const TPyOverlay&) = delete;
  TPyOverlay& operator=(const TPyOverlay&) = delete;

  // Frees the overlay; once closed, every operation raises.
  void Close();
  bool Closed() const { return FOverlay == nullptr; }
  // Overlays made and not freed yet, in the whole process.
  static int32_t LiveCount() { return FLiveCount; }

  void BeginLayerUpdate() { Check(Live().BeginLayerUpdate()); }
  void EndLayerUpdate() { Check(Live().EndLayerUpdate()); }
  void ShowAllLayers() { Check(Live().ShowAllLayers()); }
  void ClearLayers() { Check(Live().ClearLayers()); }
  void SetSize(int32_t width, int32_t height) { Check(Live().SetSize(width, height)); }
  void SaveSnapshot(const std::string& fileName) { Check(Live().SaveSnapshot(fileName.c_str())); }
  void ZoomToThemes() { Check(Live().ZoomToThemes()); }
  void ZoomToMaps() { Check(Live().ZoomToMaps()); }
  void ZoomToModels() { Check(Live().ZoomToModels()); }
  void ZoomFull() { Check(Live().ZoomFull()); }
  void ZoomToRect(double left, double top, double right, double bottom);
  void ImportMap(const std::string& fileName) { Check(Live().ImportMapFile(fileName.c_str())); }
  void LoadMaps(const std::string& prefix) { Check(Live().LoadMapFolder(prefix.c_str())); }
  void CloseMaps() { Check(Live().CloseMaps()); }
  void AddTheme(int32_t typeCode, const std::string& fileName) { Check(Live().AddTheme(typeCode, fileName.c_str())); }
  void CloseThemes() { Check(Live().CloseThemes()); }
  void CloseModels() { Check(Live().CloseModels()); }
  // Colours are 0x00BBGGRR, as the library takes them.
  void SetLegend(const std::string& caption, uint32_t frameColor, const std::string& fontName, uint32_t fontColor,
                 uint8_t fontStyle, uint32_t color, bool parentBackground);
  void ClearEventLegend() { Check(Live().ClearEventLegend()); }
  // The library answers 0 here whatever happens: only its error text tells.
  void ShowLegend(bool visible);
  void SetTitle(const std::string& text, int32_t x, int32_t y, const std::string& fontName, uint8_t size,
                uint32_t color, uint8_t style);
  void ClearTitle() { Check(Live().ClearTitle()); }

  // The picture SaveSnapshot writes, as a (height, width, 3) array of RGB.
  pybind11::array Snapshot();
  // The points are copied; the theme keeps them under fileName.
  void AddPointTheme(int32_t typeCode, const std::string& fileName, pybind11::array_t<double> x,
                     pybind11::array_t<double> y, pybind11::array_t<int32_t> values);
  void AddSites(const std::vector<int32_t>& ids, const std::vector<std::string>& names, const std::vector<double>& x,
                const std::vector<double>& y, const std::vector<std::vector<int>>& azimuths);
  int32_t FreeSiteSlots();

private:
  TVirtualOverlay& Live();
  // One render into a buffer of the last picture's size; a second one when
  // the picture has grown since.
  bool RenderInto(pybind11::array_t<uint8_t>& buffer, int32_t& width, int32_t& height);

  static inline int32_t FLiveCount = 0;
  TVirtualOverlay* FOverlay = nullptr;
  TSiteSlots* FSites = nullptr;
  std::vector<std::string> FThemeNames;
  int64_t FLastBytes = 0;
};
